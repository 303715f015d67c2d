#pragma once
// Base of every component. The engine calls, in frame order: FixedUpdate (each physics step),
// then OnTriggerEnter (after the step), Start (once, before the first Update), Update, then
// routines resume, then LateUpdate. Awake runs on creation (for a loaded scene: every Awake
// before any Start); OnEnable / OnDisable when the component or its object is switched on or off;
// OnDestroy just before it is deleted at the end of the frame.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Graphic;
class Engine;
struct TypeEntry;

// Put at the top of every concrete component class: names the type for scene files and tells
// the scene which frame callbacks the type overrides, so it walks only those.
#define ENGINE_COMPONENT(T)                                                                    \
public:                                                                                        \
    static constexpr const char* StaticTypeName() {                                            \
        return #T;                                                                             \
    }                                                                                          \
    const char* TypeName() const override {                                                    \
        return #T;                                                                             \
    }                                                                                          \
    unsigned Callbacks() const override {                                                      \
        return ::engine::CallbackMask(&T::Start, &T::FixedUpdate, &T::Update, &T::LateUpdate); \
    }                                                                                          \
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

// Frame callbacks a component type overrides (Component::Callbacks).
enum Callback : unsigned {
    kStart = 1u << 0,
    kFixedUpdate = 1u << 1,
    kUpdate = 1u << 2,
    kLateUpdate = 1u << 3,
    kAllCallbacks = kStart | kFixedUpdate | kUpdate | kLateUpdate,
};

// Where a component is in its life. Only the scene moves it on:
//   Created -> Awoken (Awake ran) -> Started (Start ran)
//   Created -> Finished             destroyed before it woke: no OnDestroy
//   Awoken | Started -> Destroyed   destroyed, OnDestroy due at the end of the frame
//   Destroyed -> Finished           OnDestroy ran; deleted right after
// Whether OnEnable has run (and OnDisable not yet) is kept beside it, since a component goes
// on and off any number of times while awake.
enum class Stage : unsigned char { Created, Awoken, Started, Destroyed, Finished };

class Component : public Trackable {
public:
    static constexpr const char* StaticTypeName() { return "Component"; }
    virtual const char* TypeName() const = 0;
    // Which of Start, FixedUpdate, Update and LateUpdate the type overrides (ENGINE_COMPONENT
    // fills it in; a class without it is assumed to have them all).
    virtual unsigned Callbacks() const { return kAllCallbacks; }
    // The canvas walk asks every component of every object each drawn frame; a virtual call
    // answers that without a dynamic_cast.
    virtual Graphic* AsGraphic() { return nullptr; }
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
    bool IsDestroyed() const { return _stage >= Stage::Destroyed; }
    Stage LifeStage() const { return _stage; }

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
    bool Awoken() const { return _stage == Stage::Awoken || _stage == Stage::Started; }
    GameObject* _gameObject = nullptr;
    TypeEntry* _typeEntry = nullptr;  // the scene's record of this dynamic type
    uint64_t _sequence = 0;           // creation order within the scene
    Stage _stage = Stage::Created;
    bool _enabled = true;         // the switch game code sets
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
};

namespace detail {
constexpr bool Overridden(void (Component::*)()) {
    return false;
}
template <class C>
constexpr bool Overridden(void (C::*)()) {
    return true;
}
}  // namespace detail

template <class S, class F, class U, class L>
constexpr unsigned CallbackMask(S start, F fixedUpdate, U update, L lateUpdate) {
    return (detail::Overridden(start) ? kStart : 0u) |
           (detail::Overridden(fixedUpdate) ? kFixedUpdate : 0u) |
           (detail::Overridden(update) ? kUpdate : 0u) |
           (detail::Overridden(lateUpdate) ? kLateUpdate : 0u);
}

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
