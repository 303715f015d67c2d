#pragma once
// Generic access to a component's described fields: list them, find one by name, copy values
// between two components of the same type (remapping references), set a value in code.
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct FieldSlot {
    FieldInfo info;
    void* member;
};

std::vector<FieldSlot> CollectFields(Component& c);
// The same into out (cleared first), whose storage is kept: cloning collects the fields of
// every component it copies, twice.
void CollectFields(Component& c, std::vector<FieldSlot>& out);
// Null if the component has no field of that name.
const FieldSlot* FindField(const std::vector<FieldSlot>& fields, const std::string& name);

// Copies one field value (a list included), remapping references found in map.
void CopyFieldValue(const FieldInfo& info, const void* from, void* to, const CloneMap& map);

// Sets a described field by name (tests and tools configure components this way, exactly as a
// scene file would). Throws std::invalid_argument for an unknown name or a wrong type.
template <class T>
void SetField(Component& c, const std::string& name, const T& value) {
    auto fields = CollectFields(c);
    const FieldSlot* f = FindField(fields, name);
    if (!f)
        throw std::invalid_argument(std::string(c.TypeName()) + " has no field " + name);
    FieldInfo expected = detail::MakeInfo<T>("", false);
    if (expected.kind != f->info.kind || (expected.list != nullptr) != (f->info.list != nullptr))
        throw std::invalid_argument(std::string(c.TypeName()) + "." + name + " is of another type");
    *static_cast<T*>(f->member) = value;
}

}  // namespace engine
