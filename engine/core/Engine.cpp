#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/CoreTypes.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Which engine game code is running in, for the calls that have no component at hand (Time,
// Input, Audio, Camera::Main); everything else an engine has is reached from it, through
// Get<T>(). Process-wide with the list below, because those calls take no engine.
Engine* current = nullptr;
// Every engine alive, oldest first: when the current one goes, the newest left takes over.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
bool IsAlive(const Engine* engine) {
    const auto& live = LiveEngines();
    return std::find(live.begin(), live.end(), engine) != live.end();
}
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine()
    : _scene(std::make_unique<Scene>(this, "Empty", -1)),
      _templates(std::make_unique<Scene>(this, "Templates", -1)) {
    _templates->SetTemplateStore(true);
    RegisterCoreTypes(_types);
    Seed(1);
    LiveEngines().push_back(this);
    current = this;
}

void Engine::Seed(uint64_t seed) {
    _random.Seed(seed);
    _effectsRandom.Seed(RandomStreams::Mix(seed, RandomStreams::Hash("effects")));
    _streams.Seed(seed);
}

Engine::~Engine() {
    // The scene's callbacks may still use the engine; tear down in dependency order. The
    // modules hear the scene go first, as on any change of scene, so each can drop what it
    // holds for it at once (physics its whole world) rather than piece by piece as every
    // object switches off.
    for (EngineModule* m : _modules)
        m->OnSceneUnloading(*_scene);
    _scene->Clear();
    _routines.Clear();
    _templates->Clear();
    ReleaseAll();
    std::erase(LiveEngines(), this);
    if (current == this)
        current = LiveEngines().empty() ? nullptr : LiveEngines().back();
}

Engine* Engine::Current() {
    return current;
}

Engine& Engine::Get() {
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}

Subsystem* Engine::FindOwned(std::type_index type) const {
    // A handful of entries: a walk beats a hash and keeps the order they were added in.
    for (const Owned& o : _owned)
        if (o.type == type)
            return o.subsystem.get();
    return nullptr;
}

void Engine::Adopt(std::type_index type, std::unique_ptr<Subsystem> subsystem,
                   EngineModule* module) {
    if (FindOwned(type))
        throw std::logic_error(std::string("the engine already has a ") + type.name());
    Subsystem& added = *subsystem;
    _owned.push_back({type, std::move(subsystem)});
    if (module)
        _modules.push_back(module);
    added.OnAdded(*this);
}

void Engine::Release(std::type_index type) {
    auto it =
        std::find_if(_owned.begin(), _owned.end(), [&](const Owned& o) { return o.type == type; });
    if (it == _owned.end())
        return;
    it->subsystem->OnRemoved(*this);
    // Found again: OnRemoved may have added or removed others.
    it = std::find_if(_owned.begin(), _owned.end(), [&](const Owned& o) { return o.type == type; });
    std::unique_ptr<Subsystem> gone = std::move(it->subsystem);
    _owned.erase(it);
    std::erase(_modules, dynamic_cast<EngineModule*>(gone.get()));
}

void Engine::ReleaseAll() {
    // Every subsystem hears it is going before any is destroyed, so none is told about a
    // neighbour that no longer exists.
    for (auto it = _owned.rbegin(); it != _owned.rend(); ++it)
        it->subsystem->OnRemoved(*this);
    _modules.clear();
    while (!_owned.empty()) {
        std::unique_ptr<Subsystem> gone = std::move(_owned.back().subsystem);
        _owned.pop_back();
    }
}

void Engine::ReportException(const std::string& source) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(source + ": " + e.what());
    } catch (...) {
        Log::Error(source + ": unknown error");
    }
}

void Engine::Tick(float realDelta) {
    Engine* previous = current;
    current = this;
    if (!std::isfinite(realDelta) || realDelta < 0)
        realDelta = 0;

    _input.BeginFrame();
    for (EngineModule* m : _modules)
        m->OnInput(*this);
    _input.SettleGameView();

    _time.frame++;
    _time.unscaledDelta = std::min(realDelta, _time.maxDelta);
    _time.delta = _time.unscaledDelta * _time.timeScale;
    _time.realTime += realDelta;
    _time.scaledTime += _time.delta;

    RunFixedSteps();

    _scene->RunStarts();
    _scene->RunUpdate();

    _routines.ResumeDue(_time);
    _mainQueue.Drain();

    _scene->RunLateUpdate();
    for (EngineModule* m : _modules)
        m->OnLateFrame(*this);

    _scene->EndOfFrame();
    ApplyPendingLoad();

    if (_drawing)
        for (EngineModule* m : _modules)
            m->OnDraw(*this);
    current = previous && IsAlive(previous) ? previous : this;
}

void Engine::RunFixedSteps() {
    // Components that wake this frame start before their first physics step.
    _scene->RunStarts();
    _time.fixedAccumulator += _time.delta;
    int steps = 0;
    while (_time.fixedDelta > 0 && _time.fixedAccumulator + 1e-9 >= _time.fixedDelta) {
        _time.fixedAccumulator -= _time.fixedDelta;
        if (++steps > kMaxFixedStepsPerFrame) {
            // A long frame would otherwise snowball; drop the rest of the debt.
            _time.fixedAccumulator = 0;
            break;
        }
        _time.inFixedStep = true;
        _scene->RunFixedUpdate();
        for (EngineModule* m : _modules)
            m->OnFixedStep(*this, _time.fixedDelta);
        _time.inFixedStep = false;
    }
}

int Engine::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < _sceneList.size(); ++i)
        if (_sceneList[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_sceneList.size())) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    _pendingLoad = buildIndex;
}

void Engine::LoadScene(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("no scene named '" + name + "'");
        return;
    }
    _pendingLoad = i;
}

std::shared_ptr<const bool> Engine::LoadSceneAsync(const std::string& name) {
    auto done = std::make_shared<bool>(false);
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("no scene named '" + name + "'");
        *done = true;  // nothing will ever load; do not leave callers waiting
        return done;
    }
    _pendingLoad = i;
    _pendingLoadDone = done;
    return done;
}

void Engine::ApplyPendingLoad() {
    if (_pendingLoad < 0)
        return;
    int index = _pendingLoad;
    _pendingLoad = -1;
    auto done = std::move(_pendingLoadDone);
    LoadSceneNow(index);
    if (done)
        *done = true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_sceneList.size())) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return ReplaceScene(_sceneList[static_cast<size_t>(buildIndex)], buildIndex);
}

bool Engine::LoadSceneFromFile(const std::string& path, const std::string& name, int buildIndex) {
    return ReplaceScene({name, path}, buildIndex);
}

bool Engine::ReplaceScene(const SceneEntry& entry, int buildIndex) {
    if (!_loader) {
        Log::Error("no scene loader is installed");
        return false;
    }
    Engine* previous = current;
    current = this;
    auto fresh = std::make_unique<Scene>(this, entry.name, buildIndex);
    bool ok = true;
    {
        // Nothing of the new scene wakes until the old one is gone.
        Scene::AwakeBatch batch(*fresh);
        if (!_loader(*fresh, entry.path)) {
            fresh->Clear();
            ok = false;
        } else {
            for (EngineModule* m : _modules)
                m->OnSceneUnloading(*_scene);
            _scene->Clear();
            _routines.Clear();
            _mainQueue.Clear();
            _scene = std::move(fresh);
            _time.sceneLoadScaledTime = _time.scaledTime;
            ++_sceneLoads;
            // Before the batch ends: the new scene's components take their streams on waking.
            _streams.BeginScene();
        }
    }
    if (ok)
        for (EngineModule* m : _modules)
            m->OnSceneLoaded(*_scene);
    else
        Log::Error("scene '" + entry.name + "' (" + entry.path + ") failed to load");
    current = previous && IsAlive(previous) ? previous : this;
    return ok;
}

Scene& Engine::ResetScene(const std::string& name, int buildIndex) {
    for (EngineModule* m : _modules)
        m->OnSceneUnloading(*_scene);
    _scene->Clear();
    _routines.Clear();
    _mainQueue.Clear();
    _scene = std::make_unique<Scene>(this, name, buildIndex);
    _streams.BeginScene();
    _time.sceneLoadScaledTime = _time.scaledTime;
    for (EngineModule* m : _modules)
        m->OnSceneLoaded(*_scene);
    return *_scene;
}

}  // namespace engine
