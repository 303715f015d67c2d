/*
 * Holds the table that ties each field kind to its reading, range check, description and writing.
 * KindOps picks a row by kind, and callers pass the member as an untyped pointer that the row
 * casts back to its real type. Reading is handed on to FieldReader, while writing is done here by
 * small functions that produce JSON in the shape FieldReader accepts. References are written as
 * object ids obtained through the caller's id lookup, so the two directions must change together.
 */
#include "engine/data/FieldKinds.h"

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentLookup.h"
#include "engine/data/FieldReader.h"

namespace engine::data {

using nlohmann::json;

namespace {

// ---- checks: only numbers have ranges (FieldVisitor refuses one on any other kind)

void NoRange(const FieldInfo&, const void*, const std::string&, Validation&) {}

// T must be the member's real type, since the pointer is cast without a check. A field without
// limits accepts whatever it holds. Otherwise the maximum is inclusive and the minimum is too,
// unless the range excludes it.
template <class T>
void CheckNumber(const FieldInfo& info, const void* member, const std::string& field,
                 Validation& check) {
    const FieldRange& r = info.range;
    if (!r.Limited())
        return;
    const T value = *static_cast<const T*>(member);
    // Written so that a value that is not a number fails too.
    const T min = static_cast<T>(r.min), max = static_cast<T>(r.max);
    // With an excluded minimum of 0, the value 0 fails and 0.1 passes; with an included one both
    // pass.
    const bool low = r.minExcluded ? value > min : value >= min;
    if (low && value <= max)
        return;
    // Both branches are compiled for both types, which is why the value is cast to float even when
    // T is int.
    const std::string got =
        std::is_same_v<T, int> ? std::to_string(value) : NumberText(static_cast<float>(value));
    check.problems.push_back({field, RangeText(r, info.kind) + ", got " + got});
}

// ---- writing

json Numbers(std::initializer_list<float> values) {
    json out = json::array();
    for (float v : values)
        out.push_back(ShortFloat(v));
    return out;
}

// Gives null when the handle is empty, when it holds something other than a game object, or when
// the lookup has no id for the object.
json Target(const HandleBase& handle, const IdOf& ids) {
    auto* object = dynamic_cast<const GameObject*>(handle.GetTrackable());
    const std::string* id = object ? ids(object) : nullptr;
    return id ? json(*id) : json(nullptr);
}

json ObjectRef(const FieldInfo&, const void* member, const IdOf& ids) {
    json target = Target(*static_cast<const HandleBase*>(member), ids);
    // A missing target becomes a plain null, not {"ref": null}: the reader takes null as an empty
    // reference but requires a string under "ref".
    return target.is_null() ? target : json{{"ref", target}};
}

json ComponentRef(const FieldInfo& info, const void* member, const IdOf& ids) {
    auto* c =
        dynamic_cast<const Component*>(static_cast<const HandleBase*>(member)->GetTrackable());
    // A component has no id of its own, so the reference carries the id of the object it sits on.
    const std::string* id = c ? ids(&c->gameObject()) : nullptr;
    if (!id)
        return nullptr;
    // If an object has two components the field accepts, a reference to the first is written as
    // the id alone, and one to the second also gets its type name. FirstAccepted makes the same
    // choice when the file is read.
    json out = {{"ref", *id}};
    // Name the type only where the loader's default choice would find another component.
    if (FirstAccepted(c->gameObject(), *info.ref) != c)
        out["component"] = c->TypeName();
    return out;
}

// Serves both kinds of action list, as it touches only the three members their calls share.
// Component and operation go out as names, which the reader looks up again.
template <class List>
json Calls(const FieldInfo&, const void* member, const IdOf& ids) {
    // Started as an array so an empty list is written as [], which ReadCalls accepts; a default
    // json value would be null, which it reports as a wrong type.
    json out = json::array();
    for (auto& call : static_cast<const List*>(member)->calls)
        out.push_back({{"target", Target(call.target, ids)},
                       {"component", call.component},
                       {"operation", call.operation}});
    return out;
}

json CurveKeys(const FieldInfo&, const void* member, const IdOf&) {
    json out = json::array();
    // Both tangents are written for each key, although the reader also accepts a key of just time
    // and value. That way tangents other than zero are kept.
    for (auto& k : static_cast<const Curve*>(member)->Keys())
        out.push_back(Numbers({k.time, k.value, k.inTangent, k.outTangent}));
    return out;
}

// A value JSON holds as it is (bool, int, string).
template <class T>
json Plain(const FieldInfo&, const void* member, const IdOf&) {
    return *static_cast<const T*>(member);
}

// ---- the table, in the order of FieldKind

template <class T>
T& As(void* member) {
    // An unchecked cast: a row must name the type that fields of its kind really have.
    return *static_cast<T*>(member);
}

// Columns are kind, name, whether the value names other things, parse, check, describe and dump.
// The describe text is what people are told to write, so it has to change along with the parse
// function of its row.
constexpr std::array<FieldKindOps, kFieldKindCount> kKinds{{
    {FieldKind::Bool, "bool", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadBool(v, As<bool>(m), p);
     },
     &NoRange, [] { return "true or false"; }, &Plain<bool>},
    {FieldKind::Int, "int", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadInt(v, As<int>(m), p);
     },
     &CheckNumber<int>, [] { return "an integer"; }, &Plain<int>},
    {FieldKind::Float, "float", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadFloat(v, As<float>(m), p);
     },
     &CheckNumber<float>, [] { return "a number"; },
     [](const FieldInfo&, const void* m, const IdOf&) {
         return ShortFloat(*static_cast<const float*>(m));
     }},
    {FieldKind::String, "string", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadString(v, As<std::string>(m), p);
     },
     &NoRange, [] { return "a string"; }, &Plain<std::string>},
    {FieldKind::Vec3, "vec3", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadVec3(v, As<Vec3>(m), p);
     },
     &NoRange, [] { return "[x, y, z]"; },
     [](const FieldInfo&, const void* m, const IdOf&) {
         auto& v = *static_cast<const Vec3*>(m);
         return Numbers({v.x, v.y, v.z});
     }},
    {FieldKind::Rgba, "rgba", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadRgba(v, As<Rgba>(m), p);
     },
     &NoRange, [] { return "[r, g, b] or [r, g, b, a]"; },
     [](const FieldInfo&, const void* m, const IdOf&) {
         auto& c = *static_cast<const Rgba*>(m);
         // Alpha is written even when the file left it out: [1, 0, 0] was read with alpha 1 and
         // comes back as [1, 0, 0, 1].
         return Numbers({c.r, c.g, c.b, c.a});
     }},
    {FieldKind::Curve, "curve", false,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadCurve(v, As<Curve>(m), p);
     },
     &NoRange, [] { return "[[time, value, inTangent, outTangent], ...]"; }, &CurveKeys},
    {FieldKind::Object, "object reference", true,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadObjectRef(v, As<HandleBase>(m), p);
     },
     &NoRange, [] { return "{\"ref\": id} or null"; }, &ObjectRef},
    {FieldKind::Component, "component reference", true,
     [](FieldReader& r, const FieldInfo& info, const SceneJson& v, void* m, const std::string& p) {
         // This row passes the field info on, because the component types the field accepts are
         // held in info.ref.
         r.ReadComponentRef(info, v, As<HandleBase>(m), p);
     },
     &NoRange, [] { return "{\"ref\": id, \"component\": type} or null"; }, &ComponentRef},
    {FieldKind::Template, "template", true,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadTemplate(v, As<TemplateRef>(m), p);
     },
     &NoRange, [] { return "{\"template\": path} or null"; },
     [](const FieldInfo&, const void* m, const IdOf&) {
         auto& t = *static_cast<const TemplateRef*>(m);
         // An empty template is written as null, which ReadTemplate turns back into an empty one.
         // Only the path is written; the root is found again on reading.
         return t.Empty() ? json(nullptr) : json{{"template", t.path}};
     }},
    {FieldKind::Sound, "sound clip", true,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadSound(v, As<SoundClip>(m), p);
     },
     &NoRange, [] { return "{\"sound\": path} or null"; },
     [](const FieldInfo&, const void* m, const IdOf&) {
         auto& s = *static_cast<const SoundClip*>(m);
         return s.Empty() ? json(nullptr) : json{{"sound", s.path}};
     }},
    {FieldKind::Actions, "action list", true,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadActions(v, As<ActionList>(m), p);
     },
     &NoRange, [] { return "[{\"target\": id, \"component\": type, \"operation\": name}]"; },
     &Calls<ActionList>},
    {FieldKind::BoolActions, "bool action list", true,
     [](FieldReader& r, const FieldInfo&, const SceneJson& v, void* m, const std::string& p) {
         r.ReadActions(v, As<BoolActionList>(m), p);
     },
     &NoRange, [] { return "[{\"target\": id, \"component\": type, \"operation\": name}]"; },
     &Calls<BoolActionList>},
}};

// Each row sits at its kind's place, so KindOps can index the table.
constexpr bool InKindOrder() {
    // Runs at compile time through the static_assert below. Vec3, for instance, is the fifth row,
    // so its enumerator must have the value 4.
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<size_t>(kKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(InKindOrder(), "the rows of kKinds must follow the order of FieldKind");

}  // namespace

const FieldKindOps& KindOps(FieldKind kind) {
    // There is no bounds check, so the kind must be a real enumerator with a row in the table.
    return kKinds[static_cast<size_t>(kind)];
}

}  // namespace engine::data
