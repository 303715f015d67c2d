#pragma once
// The engine context: the current scene, the clock, input, routines, modules and the frame.
// One Tick() is one frame, always in this order:
//   1. input applied, modules' OnInput (user-interface events)
//   2. time advances
//   3. Start of components woken since the last frame (so they start before their first physics
//      step), then the fixed steps: FixedUpdate, then modules' OnFixedStep (physics step,
//      trigger callbacks)
//   4. Start of components woken during the fixed steps, then Update
//   5. routines whose wait is over resume; the main-thread queue drains
//   6. LateUpdate, modules' OnLateFrame
//   7. end of frame: deferred destruction, a requested scene load
//   8. modules' OnDraw (only in runs that draw)
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/RandomStreams.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

class EngineModule;

struct SceneEntry {
    std::string name;
    std::string path;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in: the one ticking or loading now, else the most recently
    // created one that is still alive, or null; never one that is gone.
    static Engine* Current();
    static Engine& Get();

    Scene& scene() { return *_scene; }
    Scene& templates() { return *_templates; }
    TimeState& time() { return _time; }
    InputState& input() { return _input; }
    RoutineScheduler& routines() { return _routines; }
    MainThreadQueue& mainQueue() { return _mainQueue; }
    // The run's seed: every stream below starts from it (RandomStreams.h says how). Seed
    // before the scene whose numbers it is meant to choose is loaded or built.
    void Seed(uint64_t seed);
    // One stream per drawer of the level: components take theirs with a RandomStream.
    RandomStreams& streams() { return _streams; }
    // For helpers that belong to no component (Utils); nothing of the level draws from it.
    Random& random() { return _random; }
    // A stream of its own for looks alone (sounds, shakes, particles): an effect never shifts
    // the draws the game's rules make, so a seed plays the same with sound or shake on or off.
    Random& effectsRandom() { return _effectsRandom; }
    // The component types scenes of this engine may name. The engine registers its own
    // transforms; every other module's types are registered by the program that sets it up.
    ComponentRegistry& Types() { return _types; }
    const ComponentRegistry& Types() const { return _types; }

    // Subsystems by type, one of each; the engine owns them and destroys them, newest first,
    // after its scenes. An EngineModule takes part in the frame in the order it was added.
    // Add throws std::logic_error if the engine already has a T; Get throws if it has none;
    // Find returns null then; GetOrAdd makes a default one the first time it is asked for.
    template <class T, class... Args>
    T& Add(Args&&... args);
    template <class T>
    T* Find() const;
    template <class T>
    T& Get() const;
    template <class T>
    T& GetOrAdd();
    // Destroys the engine's T, if it has one.
    template <class T>
    void Remove();
    const std::vector<EngineModule*>& Modules() const { return _modules; }

    void Tick(float realDelta);
    void SetDrawing(bool draw) { _drawing = draw; }
    bool Drawing() const { return _drawing; }

    // Scenes by build index (the list's order) and by name. The loader fills a fresh scene
    // from a file and returns false (having logged why) if the file fails; then nothing of it
    // is kept and the current scene stays.
    using SceneLoader = std::function<bool(Scene& into, const std::string& path)>;
    void SetSceneList(std::vector<SceneEntry> scenes) { _sceneList = std::move(scenes); }
    const std::vector<SceneEntry>& SceneList() const { return _sceneList; }
    void SetSceneLoader(SceneLoader loader) { _loader = std::move(loader); }
    // Replace the current scene at the end of this frame. A load, as a reset, ends everything
    // of the old scene: objects, routines, and detached tasks waiting on the main-thread queue.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Starts loading by name; the flag turns true once the new scene is in place.
    std::shared_ptr<const bool> LoadSceneAsync(const std::string& name);
    // Replace the current scene now (start-up, tests). False if it failed.
    bool LoadSceneNow(int buildIndex);
    bool LoadSceneFromFile(const std::string& path, const std::string& name, int buildIndex);
    // Replace the current scene with an empty one (tests build worlds in code).
    Scene& ResetScene(const std::string& name = "Test", int buildIndex = 0);
    int SceneLoadCount() const { return _sceneLoads; }

    // Logs an exception that escaped a callback as an error naming its source.
    static void ReportException(const std::string& source);

private:
    struct Owned {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    Subsystem* FindOwned(std::type_index type) const;
    void Adopt(std::type_index type, std::unique_ptr<Subsystem> subsystem, EngineModule* module);
    void Release(std::type_index type);
    void ReleaseAll();
    void RunFixedSteps();
    void ApplyPendingLoad();
    bool ReplaceScene(const SceneEntry& entry, int buildIndex);
    int IndexOf(const std::string& name) const;

    ComponentRegistry _types;
    TimeState _time;
    InputState _input;
    RoutineScheduler _routines;
    MainThreadQueue _mainQueue;
    Random _random;
    Random _effectsRandom;
    RandomStreams _streams;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<Scene> _templates;
    std::vector<Owned> _owned;            // in the order they were added
    std::vector<EngineModule*> _modules;  // the frame's modules among them, in the same order
    std::vector<SceneEntry> _sceneList;
    SceneLoader _loader;
    int _pendingLoad = -1;
    std::shared_ptr<bool> _pendingLoadDone;
    int _sceneLoads = 0;
    bool _drawing = false;
};

template <class T, class... Args>
T& Engine::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Subsystem, T>, "an engine owns subsystems only");
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *made;
    EngineModule* module = nullptr;
    if constexpr (std::is_base_of_v<EngineModule, T>)
        module = &added;
    Adopt(typeid(T), std::move(made), module);
    return added;
}

template <class T>
T* Engine::Find() const {
    return static_cast<T*>(FindOwned(typeid(T)));
}

template <class T>
T& Engine::Get() const {
    if (T* found = Find<T>())
        return *found;
    throw std::logic_error(std::string("the engine has no ") + typeid(T).name());
}

template <class T>
T& Engine::GetOrAdd() {
    if (T* found = Find<T>())
        return *found;
    return Add<T>();
}

template <class T>
void Engine::Remove() {
    Release(typeid(T));
}

}  // namespace engine
