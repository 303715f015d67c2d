#pragma once
// A scene object: a name, tag, layer, active flag, a transform and its components. The scene
// owns objects; an object owns its components (its transform is always the first).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject : public Trackable {
public:
    std::string name;
    std::string tag;
    int layer = 0;
    // Built at run time from something the scene file names (a template mounted at load): the
    // file already says how to build it again, so a dump of the scene leaves it out.
    bool builtFromFile = false;

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c))
                return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c))
                out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    // On an object already destroyed, the component never wakes and goes with the object.
    Component* AddComponent(std::unique_ptr<Component> component);
    // Takes effect at the end of the frame; the component gets no callbacks from now on, and
    // handles to it read empty at once.
    void RemoveComponent(Component& component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // This object first, then its descendants depth first (inactive ones only if asked).
    std::vector<const GameObject*> SelfAndDescendants(bool includeInactive) const;
    Component* FindComponentByTypeName(const std::string& typeName) const;

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    static bool IsRemoved(const Component& c);
    void RefreshActiveInHierarchy(bool parentActive);
    void DeleteRemovedComponents();

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    bool _active = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _hasRemovedComponents = false;
};

}  // namespace engine

template <class T>
T* engine::GameObject::GetComponentInChildren(bool includeInactive) const {
    for (const GameObject* o : SelfAndDescendants(includeInactive))
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}
