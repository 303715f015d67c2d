/*
 * Reaches the transform, scene and engine through the owning object, so those accessors need a
 * component that was added to one; switching and routines build on them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}
Scene& Component::scene() const {
    return _gameObject->scene();
}
Engine& Component::engine() const {
    return *_gameObject->scene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    // Stored before the scene is told, so its handler already sees the new state; without an
    // object only the flag changes.
    _enabled = enabled;
    if (_gameObject)
        scene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !_gameObject->ActiveInHierarchy() || scene().IsTemplateStore()) {
        Log::Error(std::string("cannot start a routine on ") + TypeName() + " of '" +
                   _gameObject->name + "': the object is inactive or destroyed");
        return {};
    }
    Engine& e = engine();
    return e.routines().Start(*this, std::move(routine), e.time());
}

void Component::StopRoutine(RoutineHandle& handle) {
    // An empty handle never reaches the engine, so this is harmless even without an owning object.
    if (!handle.Empty())
        engine().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    engine().routines().StopAll(*this);
}

}  // namespace engine
