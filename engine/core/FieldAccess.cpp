#include "engine/core/FieldAccess.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
class Collector : public FieldVisitor {
public:
    std::vector<FieldSlot> fields;
    void Visit(const FieldInfo& info, void* member) override { fields.push_back({info, member}); }
};

void Remap(const HandleBase& from, HandleBase& to, const CloneMap& map) {
    const Trackable* t = from.GetTrackable();
    auto it = map.find(t);
    to.ResetTrackable(it != map.end() ? it->second : t);
}

// A clone's calls run on the clone's components where the originals ran on the template's.
template <class Call>
void CopyCalls(const std::vector<Call>& from, std::vector<Call>& to, const CloneMap& map) {
    to = from;
    for (size_t i = 0; i < from.size(); ++i) {
        Remap(from[i].target, to[i].target, map);
        Remap(from[i].bound, to[i].bound, map);
    }
}

void CopyOne(FieldKind kind, const void* from, void* to, const CloneMap& map) {
    switch (kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(to) = *static_cast<const bool*>(from);
            break;
        case FieldKind::Int:
            *static_cast<int*>(to) = *static_cast<const int*>(from);
            break;
        case FieldKind::Float:
            *static_cast<float*>(to) = *static_cast<const float*>(from);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(to) = *static_cast<const Vec3*>(from);
            break;
        case FieldKind::Rgba:
            *static_cast<Rgba*>(to) = *static_cast<const Rgba*>(from);
            break;
        case FieldKind::Curve:
            *static_cast<Curve*>(to) = *static_cast<const Curve*>(from);
            break;
        case FieldKind::Object:
        case FieldKind::Component:
            Remap(*static_cast<const HandleBase*>(from), *static_cast<HandleBase*>(to), map);
            break;
        case FieldKind::Template:
            *static_cast<TemplateRef*>(to) = *static_cast<const TemplateRef*>(from);
            break;
        case FieldKind::Sound:
            *static_cast<SoundClip*>(to) = *static_cast<const SoundClip*>(from);
            break;
        case FieldKind::Actions:
            CopyCalls(static_cast<const ActionList*>(from)->calls,
                      static_cast<ActionList*>(to)->calls, map);
            break;
        case FieldKind::BoolActions:
            CopyCalls(static_cast<const BoolActionList*>(from)->calls,
                      static_cast<BoolActionList*>(to)->calls, map);
            break;
    }
}
}  // namespace

std::vector<FieldSlot> CollectFields(Component& c) {
    Collector collector;
    c.Describe(collector);
    return std::move(collector.fields);
}

const FieldSlot* FindField(const std::vector<FieldSlot>& fields, const std::string& name) {
    for (auto& f : fields)
        if (name == f.info.name)
            return &f;
    return nullptr;
}

void CopyFieldValue(const FieldInfo& info, const void* from, void* to, const CloneMap& map) {
    if (!info.list) {
        CopyOne(info.kind, from, to, map);
        return;
    }
    size_t n = info.list->size(from);
    info.list->resize(to, n);
    for (size_t i = 0; i < n; ++i)
        CopyOne(info.kind, info.list->at(const_cast<void*>(from), i), info.list->at(to, i), map);
}

}  // namespace engine
