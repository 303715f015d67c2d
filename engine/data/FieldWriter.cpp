#include "engine/data/FieldWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentLookup.h"

namespace engine::data {

using nlohmann::json;

json ShortFloat(float value) {
    if (!std::isfinite(value))
        return nullptr;
    if (value == std::trunc(value) && std::abs(value) < 1e9f)
        return static_cast<int64_t>(value);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

json Degrees(float value) {
    float rounded = std::round(value * 1000.0f) / 1000.0f;
    if (rounded >= 360.0f || rounded == 0.0f)
        rounded = 0.0f;  // also turns -0 into 0
    return ShortFloat(rounded);
}

namespace {

json Numbers(std::initializer_list<float> values) {
    json out = json::array();
    for (float v : values)
        out.push_back(ShortFloat(v));
    return out;
}

json Target(const HandleBase& handle, const IdOf& ids) {
    auto* object = dynamic_cast<const GameObject*>(handle.GetTrackable());
    const std::string* id = object ? ids(object) : nullptr;
    return id ? json(*id) : json(nullptr);
}

json ComponentRef(const FieldInfo& info, const HandleBase& handle, const IdOf& ids) {
    auto* c = dynamic_cast<const Component*>(handle.GetTrackable());
    const std::string* id = c ? ids(&c->gameObject()) : nullptr;
    if (!id)
        return nullptr;
    json out = {{"ref", *id}};
    // Name the type only where the loader's default choice would find another component.
    if (FirstAccepted(c->gameObject(), *info.ref) != c)
        out["component"] = c->TypeName();
    return out;
}

template <class Call>
json Calls(const std::vector<Call>& calls, const IdOf& ids) {
    json out = json::array();
    for (auto& call : calls)
        out.push_back({{"target", Target(call.target, ids)},
                       {"component", call.component},
                       {"operation", call.operation}});
    return out;
}

json CurveKeys(const Curve& curve) {
    json out = json::array();
    for (auto& k : curve.Keys())
        out.push_back(Numbers({k.time, k.value, k.inTangent, k.outTangent}));
    return out;
}

json WriteOne(const FieldInfo& info, const void* member, const IdOf& ids) {
    switch (info.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(member);
        case FieldKind::Int:
            return *static_cast<const int*>(member);
        case FieldKind::Float:
            return ShortFloat(*static_cast<const float*>(member));
        case FieldKind::String:
            return *static_cast<const std::string*>(member);
        case FieldKind::Vec3: {
            auto& v = *static_cast<const Vec3*>(member);
            return Numbers({v.x, v.y, v.z});
        }
        case FieldKind::Rgba: {
            auto& c = *static_cast<const Rgba*>(member);
            return Numbers({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Curve:
            return CurveKeys(*static_cast<const Curve*>(member));
        case FieldKind::Object: {
            json target = Target(*static_cast<const HandleBase*>(member), ids);
            return target.is_null() ? target : json{{"ref", target}};
        }
        case FieldKind::Component:
            return ComponentRef(info, *static_cast<const HandleBase*>(member), ids);
        case FieldKind::Template: {
            auto& t = *static_cast<const TemplateRef*>(member);
            return t.Empty() ? json(nullptr) : json{{"template", t.path}};
        }
        case FieldKind::Sound: {
            auto& s = *static_cast<const SoundClip*>(member);
            return s.Empty() ? json(nullptr) : json{{"sound", s.path}};
        }
        case FieldKind::Actions:
            return Calls(static_cast<const ActionList*>(member)->calls, ids);
        case FieldKind::BoolActions:
            return Calls(static_cast<const BoolActionList*>(member)->calls, ids);
    }
    return nullptr;
}

}  // namespace

json WriteField(const FieldInfo& info, const void* member, const IdOf& ids) {
    if (!info.list)
        return WriteOne(info, member, ids);
    json out = json::array();
    size_t n = info.list->size(member);
    for (size_t i = 0; i < n; ++i)
        out.push_back(WriteOne(info, info.list->at(const_cast<void*>(member), i), ids));
    return out;
}

}  // namespace engine::data
