#pragma once
// Something an engine owns for its whole life and hands out by type: engine.Get<T>(). Modules
// that take part in the frame (physics, drawing, sound) are subsystems too (EngineModule); so is
// state that belongs to one engine rather than to the process, like the template store's index.
namespace engine {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Right after the engine took it in, and right before it lets it go (Remove, or the
    // engine's end, once the scenes are gone), for ties to the engine's other subsystems.
    virtual void OnAdded(Engine&) {}
    virtual void OnRemoved(Engine&) {}
};

}  // namespace engine
