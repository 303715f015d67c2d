#pragma once
// The field records of component types and live components, read by the loader's checks, by
// `nailrush-validate --describe` and by tools that show and edit fields. A record is what a
// component's Describe says of a field (name, kind, list or not, range and unit) together with
// its default: the value a new component of the type starts with before a file sets any.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldAccess.h"

namespace engine::data {

struct FieldRecord {
    FieldInfo info;
    nlohmann::json defaultValue;  // as a scene file would write it
};

// Every field of the type, in the order Describe gives them. Abstract types (no way to make
// one) have none of their own: their fields show in the concrete types.
std::vector<FieldRecord> FieldRecords(const ComponentType& type);

// "a number, seconds above 0 and at most 60" / "a list of [x, y, z]": what a scene file may
// write for the field.
std::string DescribeField(const FieldInfo& info);
// Every registered type with its fields, for people writing scene files:
//   {"Hammer": {"_maxForceTime": {"kind": "float", "accepts": "...", "default": 1}, ...}, ...}
nlohmann::json DescribeTypes(const ComponentRegistry& types);

// The checks a loaded component gets: each field's value against its record's range, then
// the component's own Validate (what depends on more than one field).
void CheckRanges(Component& c, Validation& check);
void CheckComponent(Component& c, Validation& check);

// A live component's field as JSON, references written by object name (null when the target
// has none or is gone). Throws std::invalid_argument when the type has no such field.
nlohmann::json GetFieldValue(Component& c, const std::string& name);
// Sets a live component's field from JSON, as a scene file would, and checks it against the
// field's range. A value that does not read or is out of range leaves the field as it was
// and returns false, with the reasons ("field: expected ...") in `errors`. References to
// objects, templates, sounds and actions are what scene files wire up: they are refused here.
bool SetFieldValue(Component& c, const std::string& name, const nlohmann::json& value,
                   std::vector<std::string>& errors);

}  // namespace engine::data
