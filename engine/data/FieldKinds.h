#pragma once
// What each kind of field does with a value, in one table (FieldKinds.cpp): read it from a
// scene file's JSON, check it against the field's range, describe what a file writes for it,
// and write it back as JSON. A new kind is one row there; a row that leaves out an operation
// does not compile.
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/SceneJson.h"

namespace engine::data {

class FieldReader;

// One operation of a row: built only from a function, so a row cannot leave one out.
template <class F>
class KindOp {
public:
    // From a function or a lambda without captures: rows are written as plain lists.
    template <class L>
    requires std::is_convertible_v<L, F*>
    constexpr KindOp(L f) : _f(f) {}
    template <class... A>
    decltype(auto) operator()(A&&... a) const {
        return _f(std::forward<A>(a)...);
    }

private:
    F* _f;
};

// A column every row must fill in (no default to fall back on).
template <class T>
struct Required {
    constexpr Required(T v) : value(v) {}  // NOLINT: rows are written as plain lists
    T value;
};

struct FieldKindOps {
    FieldKind kind;
    const char* name;  // "float", "vec3": in messages and descriptions
    // The value names other things (objects, templates, sounds, operations): only a scene file,
    // read with the file's names, can set it.
    Required<bool> namesOthers;
    // Reads `value` into the member at `path`, reporting what is wrong to the reader's errors.
    KindOp<void(FieldReader&, const FieldInfo&, const SceneJson& value, void* member,
                const std::string& path)>
        parse;
    // Adds a problem under `field` when the value is outside the field's range.
    KindOp<void(const FieldInfo&, const void* member, const std::string& field, Validation&)> check;
    // What a scene file writes for one value: "a number", "[x, y, z]".
    KindOp<const char*()> describe;
    // The value as the JSON the loader reads back.
    KindOp<nlohmann::json(const FieldInfo&, const void* member, const IdOf& ids)> dump;
};

const FieldKindOps& KindOps(FieldKind kind);

}  // namespace engine::data
