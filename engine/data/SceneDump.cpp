/*
 * Writes live objects back out as JSON in the form SceneBuilder reads. A dump takes two steps:
 * Collect walks each root, fixing the order and giving every object an id, and Write then turns
 * the collected objects into JSON. All roots must be collected before Write, because parents and
 * object references are written as ids looked up in the finished table.
 */
#include "engine/data/SceneDump.h"

#include <algorithm>

#include <unordered_map>
#include <unordered_set>

#include "engine/core/FieldAccess.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/LoadLimits.h"

namespace engine::data {

using nlohmann::json;

namespace {

class Dumper {
public:
    // Pre-order, children in order, without recursion: a hierarchy may be deep.
    void Collect(const GameObject& root) {
        std::vector<const GameObject*> stack{&root};
        while (!stack.empty()) {
            const GameObject& object = *stack.back();
            stack.pop_back();
            // Skipping an object here skips everything below it too, since its children are never
            // pushed.
            if (object.IsDestroyed() || object.builtFromFile)
                continue;
            _order.push_back(&object);
            _ids[&object] = UniqueId(object.name.empty() ? "object" : object.name);
            auto& children = object.transform().Children();
            // Pushed last to first, so the first child is popped first. Parents land in the list
            // before their children, which lets the loader keep the file's own order.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    }

    json Write() const {
        json objects = json::array();
        for (const GameObject* o : _order)
            objects.push_back(WriteObject(*o));
        return {{"objects", objects}};
    }

private:
    json WriteObject(const GameObject& o) const {
        json out = {{"id", _ids.at(&o)}, {"name", o.name}};
        if (!o.tag.empty())
            out["tag"] = o.tag;
        if (o.layer != 0)
            out["layer"] = o.layer;
        if (!o.ActiveSelf())
            out["active"] = false;
        // A parent outside the dump has no id, so the key is left out and the object loads as a
        // root.
        if (Transform* parent = o.transform().Parent())
            if (const std::string* id = Id(&parent->gameObject()))
                out["parent"] = *id;
        WritePlacement(o.transform(), out);
        json components = json::array();
        // The transform is among the components but is written as "transform" and "rect"; the
        // loader refuses it in this list.
        for (auto& c : o.Components())
            if (c.get() != &o.transform() && !c->IsDestroyed())
                components.push_back(WriteComponent(*c));
        if (!components.empty())
            out["components"] = components;
        return out;
    }

    // The anchored position is worked out from the local one and the parent's rectangle, which
    // may lose a little to rounding: kept within what the loader takes, so the dump loads.
    static Vec2 Loadable(Vec2 v) {
        return {std::clamp(v.x, -kMaxPlacement, kMaxPlacement),
                std::clamp(v.y, -kMaxPlacement, kMaxPlacement)};
    }

    static void WritePlacement(const Transform& t, json& out) {
        Vec3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
        json placement = {{"rotation", {Degrees(e.x), Degrees(e.y), Degrees(e.z)}},
                          {"scale", {ShortFloat(s.x), ShortFloat(s.y), ShortFloat(s.z)}}};
        // A rect object gets no "position" under "transform", because the loader reports one there
        // as an error; its place is written as rect.position instead.
        auto* rt = dynamic_cast<const RectTransform*>(&t);
        if (!rt)
            placement["position"] = {ShortFloat(p.x), ShortFloat(p.y), ShortFloat(p.z)};
        out["transform"] = placement;
        if (!rt)
            return;
        auto pair = [](Vec2 v) { return json{ShortFloat(v.x), ShortFloat(v.y)}; };
        out["rect"] = {{"anchorMin", pair(rt->anchorMin)},
                       {"anchorMax", pair(rt->anchorMax)},
                       {"pivot", pair(rt->pivot)},
                       {"size", pair(rt->sizeDelta)},
                       {"position", pair(Loadable(rt->AnchoredPosition()))}};
    }

    json WriteComponent(const Component& c) const {
        json out = {{"type", c.TypeName()}};
        if (!c.Enabled())
            out["enabled"] = false;
        json fields = json::object();
        // Lets a field that refers to an object be written as its id, and yields null for an
        // object outside this dump.
        IdOf ids = [this](const GameObject* o) { return Id(o); };
        // Describe is not const only because loading writes through the same visitor.
        for (auto& f : CollectFields(const_cast<Component&>(c)))
            fields[f.info.name] = WriteField(f.info, f.member, ids);
        if (!fields.empty())
            out["fields"] = fields;
        return out;
    }

    // The name, or "name (n)" with the smallest n from 2 not taken yet. The search for each name
    // goes on from where its last one ended, so many objects of one name stay linear.
    std::string UniqueId(const std::string& base) {
        std::string id = base;
        if (_used.count(id)) {
            // Three objects named "Coin" become "Coin", "Coin (2)" and "Coin (3)". If an object
            // really named "Coin (2)" came first, the search steps over it to 3. Stepping past the
            // number just used saves the next search a failed try.
            int& n = _nextSuffix.try_emplace(base, 2).first->second;
            for (id = base + " (" + std::to_string(n) + ")"; _used.count(id);)
                id = base + " (" + std::to_string(++n) + ")";
            ++n;
        }
        _used.insert(id);
        return id;
    }

    // The pointer leads into _ids and stays valid while writing, since only Collect adds to the
    // table.
    const std::string* Id(const GameObject* o) const {
        auto it = _ids.find(o);
        return it == _ids.end() ? nullptr : &it->second;
    }

    std::vector<const GameObject*> _order;
    std::unordered_map<const GameObject*, std::string> _ids;
    std::unordered_set<std::string> _used;
    // The next number to try for each base name, kept across all roots of one dump.
    std::unordered_map<std::string, int> _nextSuffix;
};

}  // namespace

json DumpScene(const Scene& scene) {
    Dumper d;
    for (GameObject* root : scene.Roots())
        d.Collect(*root);
    return d.Write();
}

// The given object's own parent is not collected, so it is written as a root. If it is destroyed
// or marked builtFromFile, the list of objects is empty.
json DumpObject(const GameObject& root) {
    Dumper d;
    d.Collect(root);
    return d.Write();
}

}  // namespace engine::data
