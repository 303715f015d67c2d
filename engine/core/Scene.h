#pragma once
// The scene owns its objects. It keeps every component in creation order for the frame's
// callbacks, defers destruction to the end of the frame, and clones templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
struct TemplateRef;

class Scene {
public:
    Scene(Engine* engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    Engine* GetEngine() const { return _engine; }

    // A new active object at the origin; with rect set, its transform is a RectTransform.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr,
                             bool rect = false);
    // Destroyed at the end of this frame (or after delay seconds of scaled time), with its
    // children. From now on it and its components get no callbacks. Destroying twice is fine.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);  // same as removing it from its object

    // Clones of a template or of any object: at its own placement, at a position and rotation,
    // or under a parent (keeping the template's local placement, or its world placement when
    // worldPositionStays). References inside the source point into the clone. Every Awake of
    // the clone runs inside the call. A template that is empty gives null.
    GameObject* Instantiate(const GameObject& source);
    GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, Transform* parent,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const TemplateRef& source);
    GameObject* Instantiate(const TemplateRef& source, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& source, Transform* parent,
                            bool worldPositionStays = false);

    GameObject* Find(const std::string& name) const;  // first active object with that name
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    T* FindFirstOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy()))
                    out.push_back(t);
        return out;
    }

    // Objects in creation order (destroyed ones stay listed until the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> Roots() const;
    const std::vector<Component*>& AllComponents() const { return _components; }
    size_t ObjectCount() const { return _objects.size(); }

    // While a batch is open, Awake of new components waits; closing the outermost batch runs
    // them all in creation order. Loaders and cloners open one so every Awake of a loaded
    // scene runs before any Start.
    class AwakeBatch {
    public:
        explicit AwakeBatch(Scene& scene) : _scene(scene) { ++_scene._awakeSuspended; }
        ~AwakeBatch() {
            if (--_scene._awakeSuspended == 0)
                _scene.FlushAwake();
        }
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        Scene& _scene;
    };
    // A scene used only to hold templates: its components never wake and get no callbacks.
    void SetTemplateStore(bool store) { _templateStore = store; }
    bool IsTemplateStore() const { return _templateStore; }

    // Frame phases, called by the engine.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame();
    // Destroys everything now (scene unload).
    void Clear();

    // Engine-internal notifications.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnComponentEnabledChanged(Component& c);

private:
    void FlushAwake();
    void Wake(Component& c);
    void MarkDestroyed(GameObject& object);
    void ProcessDelayedDestroys();
    void DeleteDestroyed();
    template <class F>
    void ForEachLive(F&& f);

    Engine* _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order
    // The same without transforms, which have no callbacks: what the frame's passes walk.
    std::vector<Component*> _behaviours;
    std::vector<Component*> _pendingAwake;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> _delayed;
    int _awakeSuspended = 0;
    bool _templateStore = false;
    bool _hasDestroyed = false;
};

}  // namespace engine
