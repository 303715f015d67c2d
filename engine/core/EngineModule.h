#pragma once
// A subsystem plugged into the engine's frame (physics, user interface, drawing, sound).
namespace engine {

class Engine;
class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;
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
