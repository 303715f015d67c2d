/*
 * Turns JSON values from a scene file into component fields. Read looks up the field's kind, and
 * the table row calls back into the matching Read function here, once for a single value or once
 * per entry for a list. Problems are added to a shared error list under the path of the offending
 * value, and reading goes on, so one pass can report many of them. Plain values that fail leave
 * the member as it was, while references, templates, sounds and action lists are emptied first.
 * Ids, templates and sound files are resolved through the context, so the objects a file refers to
 * must be known there before its fields are read.
 */
#include "engine/data/FieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentLookup.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/TemplateLibrary.h"

namespace engine::data {

using json = SceneJson;

// Wording for the "got" half of messages. A number written 1.0 is held as floating point, so an
// int field reports "expected an integer, got a fractional number" for it.
std::string JsonTypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a fractional number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        default:
            return "an unusable value";
    }
}

void FieldReader::WrongType(const json& value, const std::string& path, const char* expected) {
    _errors.Add(path, std::string("expected ") + expected + ", got " + JsonTypeName(value));
}

// Checks only that the value is an object without unknown keys. A missing key passes, so callers
// test for the keys they need. The loop does not stop at the first unknown key, so a file with two
// misspelled keys gets two errors.
bool FieldReader::CheckKeys(const json& value, std::initializer_list<const char*> keys,
                            const std::string& path, const char* expected) {
    if (!value.is_object()) {
        WrongType(value, path, expected);
        return false;
    }
    bool ok = true;
    for (auto& [key, v] : value.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known) {
            _errors.Add(Child(path, key), std::string("unknown key in ") + expected);
            ok = false;
        }
    }
    return ok;
}

void FieldReader::Read(const FieldInfo& info, const json& value, void* member,
                       const std::string& path) {
    const FieldKindOps& kind = KindOps(info.kind);
    if (!info.list) {
        kind.parse(*this, info, value, member, path);
        return;
    }
    if (!value.is_array()) {
        WrongType(value, path, (std::string("a list of ") + kind.name).c_str());
        return;
    }
    // Sized before the loop because at() hands out a place in an existing list. The member takes
    // the file's length even if some entries then fail, and [] leaves it empty.
    info.list->resize(member, value.size());
    for (size_t i = 0; i < value.size(); ++i)
        kind.parse(*this, info, value[i], info.list->at(member, i), Child(path, i));
}

void FieldReader::ReadBool(const json& value, bool& out, const std::string& path) {
    if (value.is_boolean())
        out = value.get<bool>();
    else
        WrongType(value, path, "true or false");
}

void FieldReader::ReadString(const json& value, std::string& out, const std::string& path) {
    if (value.is_string())
        out = value.get<std::string>();
    else
        WrongType(value, path, "a string");
}

void FieldReader::ReadActions(const json& value, ActionList& out, const std::string& path) {
    ReadCalls(value, out.calls, path);
}

void FieldReader::ReadActions(const json& value, BoolActionList& out, const std::string& path) {
    ReadCalls(value, out.calls, path);
}

bool FieldReader::ReadFloat(const json& value, float& out, const std::string& path) {
    // Integers are accepted too, so a float field may be written as 2 or 2.0.
    if (!value.is_number()) {
        WrongType(value, path, "a number");
        return false;
    }
    // Up to the point halfway past the largest float: anything below it rounds to a finite
    // float, which is how the shortest spelling of FLT_MAX (3.4028235e+38, a little above it)
    // reads back.
    constexpr double kBeyond = 0x1.ffffffp+127;
    double d = value.get<double>();
    // Negated so that a value that is not a number, for which every comparison is false, is
    // refused along with infinities.
    if (!(std::abs(d) < kBeyond)) {
        _errors.Add(path, "expected a number within the range of a float");
        return false;
    }
    // Values between FLT_MAX and the limit are clamped rather than cast, so the result does not
    // depend on how a double beyond the float range converts. 3.4028235e+38 becomes FLT_MAX, and
    // its negative becomes -FLT_MAX.
    out = d > FLT_MAX ? FLT_MAX : d < -FLT_MAX ? -FLT_MAX : static_cast<float>(d);
    return true;
}

void FieldReader::ReadInt(const json& value, int& out, const std::string& path) {
    // Goes by how the number is written: 3 is accepted and 3.0 is not.
    if (!value.is_number_integer()) {
        WrongType(value, path, "an integer");
        return;
    }
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the range test.
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= INT_MAX
                    : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
    if (!fits) {
        _errors.Add(path, "expected an integer within the range of an int");
        return;
    }
    out = static_cast<int>(value.get<int64_t>());
}

// `out` needs room for `max` floats. Entries the list leaves out keep what the caller put there,
// which is how optional trailing numbers get their defaults.
bool FieldReader::ReadNumbers(const json& value, float* out, size_t min, size_t max,
                              const std::string& path, const char* expected) {
    if (!value.is_array() || value.size() < min || value.size() > max) {
        _errors.Add(path, std::string("expected ") + expected + ", got " +
                              (value.is_array() ? "a list of " + std::to_string(value.size())
                                                : JsonTypeName(value)));
        return false;
    }
    bool ok = true;
    // ReadFloat stands before the && so it runs for each entry even after a failure, and every bad
    // number gets its own error.
    for (size_t i = 0; i < value.size(); ++i)
        ok = ReadFloat(value[i], out[i], Child(path, i)) && ok;
    return ok;
}

void FieldReader::ReadVec3(const json& value, Vec3& out, const std::string& path) {
    // Read into a local array so that one bad number leaves the whole vector untouched instead of
    // half changed.
    float v[3];
    if (ReadNumbers(value, v, 3, 3, path, "[x, y, z]"))
        out = {v[0], v[1], v[2]};
}

void FieldReader::ReadRgba(const json& value, Rgba& out, const std::string& path) {
    // Alpha defaults to 1, so [1, 0, 0] reads as (1, 0, 0, 1).
    float v[4] = {0, 0, 0, 1};
    if (ReadNumbers(value, v, 3, 4, path, "[r, g, b] or [r, g, b, a]"))
        out = {v[0], v[1], v[2], v[3]};
}

void FieldReader::ReadCurve(const json& value, Curve& out, const std::string& path) {
    if (!value.is_array()) {
        WrongType(value, path, "a list of keys [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < value.size(); ++i) {
        // Tangents default to 0: the key [0.5, 1] becomes time 0.5, value 1 and two zero tangents.
        float k[4] = {0, 0, 0, 0};
        ReadNumbers(value[i], k, 2, 4, Child(path, i),
                    "[time, value] or [time, value, inTangent, outTangent]");
        keys.push_back({k[0], k[1], k[2], k[3]});
    }
    out = Curve(std::move(keys));
    // Keys were added in file order, so they are sorted once the whole list is in.
    out.SortKeys();
}

// A null result means the error has already been recorded, so callers just give up without adding
// another.
GameObject* FieldReader::ReadTarget(const json& value, const std::string& path) {
    if (!value.is_string()) {
        WrongType(value, path, "the id of an object of this file");
        return nullptr;
    }
    GameObject* target = _context.Object(value.get<std::string>());
    if (!target)
        _errors.Add(path, "expected the id of an object of this file, no object has id '" +
                              value.get<std::string>() + "'");
    return target;
}

void FieldReader::ReadObjectRef(const json& value, HandleBase& out, const std::string& path) {
    // Emptied first, so a failure further down leaves an empty handle rather than the earlier
    // target. A null in the file is a valid way to ask for that.
    out.ResetTrackable(nullptr);
    if (value.is_null())
        return;
    if (!CheckKeys(value, {"ref"}, path, "an object reference {\"ref\": id} or null"))
        return;
    // Catches {}, which CheckKeys lets through because it holds no unknown key.
    if (!value.contains("ref")) {
        _errors.Add(path, "expected an object reference {\"ref\": id} or null");
        return;
    }
    out.ResetTrackable(ReadTarget(value["ref"], Child(path, "ref")));
}

void FieldReader::ReadComponentRef(const FieldInfo& info, const json& value, HandleBase& out,
                                   const std::string& path) {
    out.ResetTrackable(nullptr);
    if (value.is_null())
        return;
    const char* expected = "a component reference {\"ref\": id, \"component\": type} or null";
    if (!CheckKeys(value, {"ref", "component"}, path, expected))
        return;
    if (!value.contains("ref")) {
        _errors.Add(path, std::string("expected ") + expected);
        return;
    }
    GameObject* target = ReadTarget(value["ref"], Child(path, "ref"));
    if (!target)
        return;
    // Known to be a string here, since ReadTarget returns an object only for a string id.
    std::string id = value["ref"].get<std::string>();
    Component* c = nullptr;
    if (value.contains("component")) {
        const json& type = value["component"];
        std::string typePath = Child(path, "component");
        if (!type.is_string()) {
            WrongType(type, typePath, "a component type name");
            return;
        }
        // A named type is looked up by that name and then tested against the field, which
        // separates "the object has no such component" from "this field cannot hold it" in the
        // messages.
        c = target->FindComponentByTypeName(type.get<std::string>());
        if (!c) {
            _errors.Add(typePath, "expected a component of '" + id + "', it has no " +
                                      type.get<std::string>());
            return;
        }
        if (!info.ref->accepts(c)) {
            _errors.Add(typePath, std::string("expected a ") + info.ref->name + ", " +
                                      c->TypeName() + " is not one");
            return;
        }
    } else {
        // ComponentRef leaves the type out exactly when this call finds the right component, so
        // both sides must keep using FirstAccepted.
        c = FirstAccepted(*target, *info.ref);
        if (!c) {
            _errors.Add(Child(path, "ref"), std::string("expected an object with a ") +
                                                info.ref->name + ", '" + id + "' has none");
            return;
        }
    }
    out.ResetTrackable(c);
}

void FieldReader::ReadTemplate(const json& value, TemplateRef& out, const std::string& path) {
    out = TemplateRef{};
    if (value.is_null())
        return;
    if (!CheckKeys(value, {"template"}, path, "a template {\"template\": path} or null"))
        return;
    if (!value.contains("template") || !value["template"].is_string()) {
        _errors.Add(path, "expected a template {\"template\": path} or null");
        return;
    }
    std::string file = value["template"].get<std::string>();
    GameObject* root = _context.Template(file, Child(path, "template"));
    // Path and root are set together below, so a template that could not be had leaves both at
    // their defaults.
    if (!root)
        return;
    // The path is stored in the library's key form, and that is what gets written back, not the
    // spelling in the file.
    out.path = TemplateLibrary::Key(file);
    out.root = root;
}

void FieldReader::ReadSound(const json& value, SoundClip& out, const std::string& path) {
    out = SoundClip{};
    if (value.is_null())
        return;
    if (!CheckKeys(value, {"sound"}, path, "a sound clip {\"sound\": path} or null"))
        return;
    if (!value.contains("sound") || !value["sound"].is_string()) {
        _errors.Add(path, "expected a sound clip {\"sound\": path} or null");
        return;
    }
    std::string file = value["sound"].get<std::string>();
    std::string why;
    // The reason comes back in `why` and is used unchanged as the error message.
    if (!_context.CheckSoundFile(file, why)) {
        _errors.Add(Child(path, "sound"), why);
        return;
    }
    out.path = file;
}

template <class... Args>
void FieldReader::ReadCalls(const json& value, std::vector<ActionCallOf<Args...>>& out,
                            const std::string& path) {
    out.clear();
    if (!value.is_array()) {
        WrongType(value, path,
                  "a list of actions [{\"target\": id, \"component\": type, \"operation\": name}]");
        return;
    }
    // A bad entry is skipped, so the result can be shorter than the list in the file. With three
    // entries and the second one bad, two calls are kept and the error is filed under index 1, its
    // place in the file.
    for (size_t i = 0; i < value.size(); ++i) {
        ActionCallOf<Args...> call;
        if (ReadCall(value[i], call, Child(path, i)))
            out.push_back(std::move(call));
    }
}

// Args are the operation's parameter types: none for a plain action, one for an action taking a
// bool. They decide which operations the registry lookup can find, and `withBool` only changes the
// error text.
template <class... Args>
bool FieldReader::ReadCall(const json& value, ActionCallOf<Args...>& out, const std::string& path) {
    constexpr bool withBool = sizeof...(Args) > 0;
    const char* expected = "an action {\"target\": id, \"component\": type, \"operation\": name}";
    if (!CheckKeys(value, {"target", "component", "operation"}, path, expected))
        return false;
    if (!value.contains("target") || !value.contains("component") || !value.contains("operation")) {
        _errors.Add(path, std::string("expected ") + expected);
        return false;
    }
    // Looked up before the other two values are checked, with the null test put off until after
    // them, so a bad id and a bad type or name are reported in the same pass.
    GameObject* target = ReadTarget(value["target"], Child(path, "target"));
    const json& type = value["component"];
    const json& op = value["operation"];
    if (!type.is_string() || !op.is_string()) {
        // Reports one of the two: if neither is a string, the error is about the component.
        WrongType(type.is_string() ? op : type,
                  Child(path, type.is_string() ? "operation" : "component"), "a string");
        return false;
    }
    if (!target)
        return false;
    std::string typeName = type.get<std::string>();
    Component* c = target->FindComponentByTypeName(typeName);
    if (!c) {
        _errors.Add(Child(path, "component"), "expected a component of '" +
                                                  value["target"].get<std::string>() +
                                                  "', it has no " + typeName);
        return false;
    }
    const ComponentRegistry& registry = c->engine().Types();
    std::string opName = op.get<std::string>();
    const auto* bound = registry.template FindOpOf<Args...>(*c, opName);
    if (!bound) {
        _errors.Add(Child(path, "operation"),
                    std::string("expected an operation registered for ") + c->TypeName() +
                        (withBool ? " taking a bool" : "") + ", it has no '" + opName + "'");
        return false;
    }
    // Filled in only after every check has passed. The names are what Calls writes back to a file;
    // `bound` and `op` keep the component and operation found here.
    out.target = target;
    out.component = typeName;
    out.operation = opName;
    out.bound = c;
    out.op = bound;
    return true;
}

}  // namespace engine::data
