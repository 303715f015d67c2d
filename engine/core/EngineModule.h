#pragma once
// A subsystem plugged into the engine's frame (physics, user interface, drawing, sound). Its
// hooks run in the order the modules were added to the engine.
#include "engine/core/Subsystem.h"

namespace engine {

class Scene;

class EngineModule : public Subsystem {
public:
    // After the frame's input is applied, before time advances.
    virtual void OnInput(Engine&) {}
    // Once per fixed step, after the components' FixedUpdate.
    virtual void OnFixedStep(Engine&, float /*dt*/) {}
    // After LateUpdate, before end-of-frame destruction.
    virtual void OnLateFrame(Engine&) {}
    // Draw the frame (only in runs that draw).
    virtual void OnDraw(Engine&) {}
    // A scene is about to be destroyed / was just loaded.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
};

}  // namespace engine
