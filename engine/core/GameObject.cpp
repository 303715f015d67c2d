/*
 * Keeps an object's component list and active state, and reports changes in either to the scene.
 * Removal has two stages: the component is handed to Scene::Destroy, and it stays in the list
 * until DeleteRemovedComponents erases what reports itself destroyed. Lookups therefore have to
 * skip destroyed entries. Activity flows down the transform tree, each object combining its own
 * flag with its parent's result.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name_) : name(std::move(name_)), _scene(&scene) {}

// All handles are emptied before anything is deleted, so a component's destructor that follows a
// handle to a sibling reads empty instead of reaching a half-destroyed object.
GameObject::~GameObject() {
    ReleaseHandles();
    for (auto& c : _components)
        c->ReleaseHandles();
    // Components go first, transform last, so a component's destructor still has its object.
    while (_components.size() > 1)
        _components.pop_back();
}

bool GameObject::IsRemoved(const Component& c) {
    return c.IsDestroyed();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    // Reset runs once the owner is set and the component is in the list, so it can already reach
    // its object and siblings; the scene hears of it afterwards.
    c->Reset();
    _scene->OnComponentAdded(*c);
    return c;
}

void GameObject::RemoveComponent(Component& component) {
    if (&component == _transform) {
        Log::Error("the transform of '" + name + "' cannot be removed");
        return;
    }
    _scene->Destroy(&component);
}

Component* GameObject::FindComponentByTypeName(const std::string& typeName) const {
    const ComponentType* type = _scene->GetEngine()->Types().Find(typeName);
    for (auto& c : _components) {
        if (c->IsDestroyed())
            continue;
        // A registered type decides through its accepts check; a name the registry does not know
        // must equal the component's own type name.
        if (type ? type->accepts(c.get()) : typeName == c->TypeName())
            return c.get();
    }
    return nullptr;
}

std::vector<const GameObject*> GameObject::SelfAndDescendants(bool includeInactive) const {
    std::vector<const GameObject*> out;
    if (!includeInactive && !_activeInHierarchy)
        return out;
    out.push_back(this);
    for (Transform* child : _transform->Children()) {
        auto sub = child->gameObject().SelfAndDescendants(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Under an inactive parent only the object's own flag changes: false && true stays false, so the
// scene gets no callback until the parent is activated.
void GameObject::SetActive(bool active) {
    if (_active == active)
        return;
    _active = active;
    Transform* parent = _transform->Parent();
    RefreshActiveInHierarchy(parent ? parent->gameObject()._activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _active;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // The new state is stored before the call, so a callback reads it on this object, while
        // the children still hold their old state.
        _scene->OnActiveChanged(*this, now);
    }
    // Children copy the pointers first: a callback may reparent.
    std::vector<Transform*> children = _transform->Children();
    for (Transform* child : children)
        child->gameObject().RefreshActiveInHierarchy(now);
}

void GameObject::DeleteRemovedComponents() {
    if (!_hasRemovedComponents)
        return;
    _hasRemovedComponents = false;
    // Erasing keeps the order of the rest, so the transform stays first.
    std::erase_if(_components,
                  [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
}

}  // namespace engine
