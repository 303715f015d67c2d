#pragma once
// The scene owns its objects. Besides every component in creation order it keeps, each in
// creation order too: one list per frame callback (only components whose type overrides it),
// the components still waiting for Start, and one list per type asked for by FindAllOfType
// (derived types included), so a frame or a lookup costs what it has to do, not what exists.
// Destruction goes through a pending list that the end of the frame works off.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
struct TemplateRef;

// What the scene knows of one dynamic component type: which type lists it belongs to, each
// decided on the first component of the type seen after the list was made.
struct TypeEntry {
    std::vector<signed char> member;  // by type list: 1 member, 0 not, -1 undecided
};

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
    // children. From now on it and its components get no callbacks (OnDisable now, OnDestroy
    // at the end of the frame), handles to any of them read empty and events skip them.
    // Destroying twice is fine.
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
        for (Component* c : OfType<T>())
            if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy()))
                return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfType<T>())
            if (!c->IsDestroyed() && (includeInactive || c->gameObject().ActiveInHierarchy()))
                out.push_back(static_cast<T*>(c));
        return out;
    }
    // Every component that is a T (destroyed ones until the end of the frame, inactive ones
    // too), in creation order. Each element may be cast to T* with static_cast.
    template <class T>
    const std::vector<Component*>& OfType() const {
        return TypeList(typeid(T),
                        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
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
    // Deletes objects made inside the open batch whose components never woke (what a failed
    // load built), as if they had never been made: no callback runs and no list keeps them.
    // Their parents and children must be among them.
    void Unmake(const std::vector<GameObject*>& objects);
    // A scene used only to hold templates: its components never wake and get no callbacks.
    void SetTemplateStore(bool store) { _templateStore = store; }
    bool IsTemplateStore() const { return _templateStore; }

    // Frame phases, called by the engine.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame();
    // Destroys everything now (scene unload), as destroying every object would, at once.
    void Clear();

    // Engine-internal notifications.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnComponentEnabledChanged(Component& c);

private:
    using Accepts = bool (*)(const Component*);
    // The components of one asked-for type.
    struct TypeBucket {
        std::type_index type;
        Accepts accepts;
        std::vector<Component*> members;
    };
    const std::vector<Component*>& TypeList(std::type_index type, Accepts accepts) const;
    TypeEntry& EntryFor(const Component& c) const;
    void JoinTypeLists(Component& c) const;

    // Lifecycle moves; the only code that changes a component's stage or OnEnable state.
    void Wake(Component& c);
    void StartOne(Component& c);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    void MarkDestroyed(Component& c);
    void CallOnDestroy(Component& c);

    void FlushAwake();
    // Marks the object and its children, switching them off; `marked` gets each of them.
    void MarkDestroyed(GameObject& object, std::vector<GameObject*>& marked);
    void ProcessDelayedDestroys();
    void DeleteDestroyed();
    void RunPhase(std::vector<Component*>& list, void (Component::*callback)(), const char* name);

    Engine* _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order
    std::vector<Component*> _fixedUpdates, _updates, _lateUpdates;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _pendingAwake;
    std::vector<Component*> _pendingDestroy;
    std::vector<GameObject*> _pendingDestroyObjects;
    mutable std::vector<std::unique_ptr<TypeBucket>> _typeLists;
    mutable std::unordered_map<std::type_index, TypeBucket*> _typeListByType;
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeEntry>> _typeEntries;
    mutable const std::type_info* _lastType = nullptr;
    mutable TypeEntry* _lastEntry = nullptr;
    uint64_t _nextSequence = 0;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> _delayed;
    int _awakeSuspended = 0;
    bool _templateStore = false;
};

}  // namespace engine
