// Cloning: a copy of an object hierarchy whose internal references point into the copy.
#include "engine/core/Engine.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// A source component and its copy, noted while the tree is built so that field values can be
// copied in a later pass.
struct ClonePair {
    Component* from;
    Component* to;
};

// Copies local values, so the copy sits relative to its own parent as the source does to its
// parent. The anchor, pivot and size fields are copied only when both sides are RectTransforms.
void CopyTransform(const Transform& from, Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    auto* rf = dynamic_cast<const RectTransform*>(&from);
    auto* rt = dynamic_cast<RectTransform*>(&to);
    if (rf && rt) {
        rt->anchorMin = rf->anchorMin;
        rt->anchorMax = rf->anchorMax;
        rt->pivot = rf->pivot;
        rt->sizeDelta = rf->sizeDelta;
    }
}

}  // namespace

// Clones in two passes that must run in this order: CloneTree builds the objects and components
// and records old-to-new pairs, then CopyFields fills in the values. A field may refer to an
// object that is cloned later, so no reference can be redirected until the whole tree is mapped.
class Cloner {
public:
    explicit Cloner(Scene& into) : _into(into) {}

    // Pre-order, children in order, without recursion: a hierarchy may be deep.
    GameObject* CloneTree(const GameObject& root) {
        struct Step {
            const GameObject* src;
            Transform* parent;
        };
        // The root starts with a null parent, so the source's own parent is not carried over;
        // callers attach the clone themselves.
        std::vector<Step> stack{{&root, nullptr}};
        GameObject* rootCopy = nullptr;
        while (!stack.empty()) {
            Step step = stack.back();
            stack.pop_back();
            GameObject* dst = CloneOne(*step.src, step.parent);
            rootCopy = rootCopy ? rootCopy : dst;
            auto& children = step.src->transform().Children();
            // Pushed in reverse because the stack pops the last one first: children A, B, C go on
            // as C, B, A, so A and its whole subtree are cloned before B, and sibling order is
            // kept.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (!(*it)->gameObject().IsDestroyed())
                    stack.push_back({&(*it)->gameObject(), &dst->transform()});
        }
        return rootCopy;
    }

    void CopyFields() {
        _map.Seal();
        for (auto& p : _pairs) {
            CollectFields(*p.from, _from);
            CollectFields(*p.to, _to);
            // Slots are paired by index, and stopping at the shorter list keeps both reads in
            // range.
            for (size_t i = 0; i < _from.size() && i < _to.size(); ++i)
                CopyFieldValue(_from[i].info, _from[i].member, _to[i].member, _map);
        }
    }

private:
    GameObject* CloneOne(const GameObject& src, Transform* parent) {
        bool rect = dynamic_cast<const RectTransform*>(&src.transform()) != nullptr;
        GameObject* dst = _into.CreateObject(src.name, nullptr, rect);
        dst->tag = src.tag;
        dst->layer = src.layer;
        CopyTransform(src.transform(), dst->transform());
        // Passing false keeps the local placement copied just above instead of recomputing it from
        // the world placement.
        if (parent)
            dst->transform().SetParent(parent, false);
        // Inactive clones stay inactive; set before components arrive so none wakes early.
        if (!src.ActiveSelf())
            dst->SetActive(false);
        _map.Add(&src, dst);
        // The transform was made by CreateObject and is skipped in the loop below, so it needs its
        // own map entry for references to it to reach the clone.
        _map.Add(&src.transform(), &dst->transform());
        for (auto& c : src.Components()) {
            if (c.get() == &src.transform() || c->IsDestroyed())
                continue;
            std::unique_ptr<Component> copy = _into.GetEngine()->Types().CreateLike(*c);
            // An unregistered type costs the clone only this component: it gets no map entry or
            // pair, and the rest of the object is still cloned.
            if (!copy) {
                Log::Error(std::string("cannot clone component ") + c->TypeName() + " of '" +
                           src.name + "': type not registered");
                continue;
            }
            // Set before AddComponent, so the component already has its source's enabled state
            // when it joins the object.
            copy->SetEnabled(c->Enabled());
            Component* added = dst->AddComponent(std::move(copy));
            _map.Add(c.get(), added);
            _pairs.push_back({c.get(), added});
        }
        return dst;
    }

    Scene& _into;
    CloneMap _map;
    std::vector<ClonePair> _pairs;
    std::vector<FieldSlot> _from, _to;  // one pair's fields, the storage kept for the next
};

GameObject* Scene::Instantiate(const GameObject& source) {
    return Instantiate(source, source.transform().Position(), source.transform().Rotation());
}

GameObject* Scene::Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                               Transform* parent) {
    // Declared first, so it is destroyed last: Awake is held back until fields, parent and
    // placement are all set. Inside an outer batch it waits for that one to close.
    AwakeBatch batch(*this);
    Cloner cloner(*this);
    GameObject* root = cloner.CloneTree(source);
    cloner.CopyFields();
    if (parent)
        root->transform().SetParent(parent, false);
    // Comes after SetParent, so the given position and rotation hold in world space whatever the
    // parent's placement.
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Scene::Instantiate(const GameObject& source, Transform* parent,
                               bool worldPositionStays) {
    AwakeBatch batch(*this);
    Cloner cloner(*this);
    GameObject* root = cloner.CloneTree(source);
    cloner.CopyFields();
    if (parent) {
        // The clone has no parent yet and holds only the source's local values, so it first takes
        // the source's world placement, which SetParent then preserves. With a null parent the
        // flag has no effect.
        if (worldPositionStays) {
            root->transform().SetPositionAndRotation(source.transform().Position(),
                                                     source.transform().Rotation());
        }
        root->transform().SetParent(parent, worldPositionStays);
    }
    return root;
}

GameObject* Scene::Instantiate(const TemplateRef& source) {
    GameObject* t = source.Get();
    if (!t)
        return nullptr;
    return Instantiate(*t);
}

GameObject* Scene::Instantiate(const TemplateRef& source, Vec3 position, Quat rotation,
                               Transform* parent) {
    GameObject* t = source.Get();
    if (!t)
        return nullptr;
    return Instantiate(*t, position, rotation, parent);
}

GameObject* Scene::Instantiate(const TemplateRef& source, Transform* parent,
                               bool worldPositionStays) {
    GameObject* t = source.Get();
    if (!t)
        return nullptr;
    return Instantiate(*t, parent, worldPositionStays);
}

}  // namespace engine
