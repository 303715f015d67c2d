#pragma once
// Base of every component. The engine calls, in frame order: FixedUpdate (each physics step),
// then OnTriggerEnter (after the step), Start (once, before the first Update), Update, then
// routines resume, then LateUpdate. Awake runs on creation (for a loaded scene: every Awake
// before any Start); OnEnable / OnDisable when the component or its object is switched on or off;
// OnDestroy just before it is deleted at the end of the frame.
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Engine;

// Put at the top of every concrete component class: names the type for scene files.
#define ENGINE_COMPONENT(T)                         \
public:                                             \
    static constexpr const char* StaticTypeName() { \
        return #T;                                  \
    }                                               \
    const char* TypeName() const override {         \
        return #T;                                  \
    }                                               \
                                                    \
private:

// For abstract components that fields may refer to.
#define ENGINE_ABSTRACT_COMPONENT(T)                \
public:                                             \
    static constexpr const char* StaticTypeName() { \
        return #T;                                  \
    }                                               \
                                                    \
private:

class Component : public Trackable {
public:
    static constexpr const char* StaticTypeName() { return "Component"; }
    virtual const char* TypeName() const = 0;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    // False only for a component made on its own, not added to an object.
    bool HasGameObject() const { return _gameObject != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    // Scene fields; see Fields.h.
    virtual void Describe(FieldVisitor&) {}
    // Checks of loaded values (called after a scene file is loaded).
    virtual void Validate(Validation&) const {}
    // Default values for a component added in code.
    virtual void Reset() {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    RoutineHandle StartRoutine(Routine routine);
    // Clears the handle. Stopping an empty or finished handle does nothing.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
