#pragma once
// The shipped level run as `nailrush --headless` runs it: the engine with the user-interface,
// physics and (silent) audio modules, the scene loader and the level at build index 0. The soak
// and replay tests and the level benchmarks all drive it, so they measure the same game.
//
//     HeadlessLevel run(seed);
//     run.Load();
//     run.Tick(events);          // one frame of 1/60 s with these pointer events
//     run.Restart();             // the level's own Restart, applied at the end of the frame
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/AudioModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/level/LevelManager.h"

#ifndef NAILRUSH_ASSETS
#define NAILRUSH_ASSETS "assets"
#endif

namespace headless_level {

inline const char* kLevelPath = "scenes/level.json";

// How levels ended, as their managers announced it, counted over the whole run (a player may
// press a panel's restart button itself, so a level can be replaced between two looks).
struct LevelSignals {
    int ended = 0;  // OnLevelEnd raises
    int lost = 0;   // OnLevelLoose raises
};

class HeadlessLevel {
public:
    explicit HeadlessLevel(uint64_t seed, float frameDt = 1.0f / 60.0f,
                           std::string assets = NAILRUSH_ASSETS)
        : frameDt(frameDt) {
        game::RegisterSceneTypes(engine.Types());
        engine.Seed(seed);
        engine.Add<engine::UiModule>();
        engine.Add<engine::PhysicsModule>();
        engine.Add<engine::AudioModule>(assets, false);
        engine::data::InstallSceneLoader(engine, assets);
        engine.SetSceneList({{"Level", kLevelPath}});
    }
    ~HeadlessLevel() {
        // The scene goes first, while the modules its objects use are still there.
        engine.ResetScene("Empty", -1);
    }
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

    bool Load() {
        bool ok = engine.LoadSceneNow(0);
        Watch();
        return ok;
    }
    void Tick(const std::vector<engine::PointerEvent>& events = {}) {
        for (const engine::PointerEvent& e : events)
            engine.input().Queue(e);
        const int loads = engine.SceneLoadCount();
        engine.Tick(frameDt);
        if (engine.SceneLoadCount() != loads)
            Watch();  // a new level: listen to its manager
    }
    // The level's own restart (its button calls the same operation).
    void Restart() {
        if (game::LevelManager* level = game::LevelManager::main.Get())
            level->Restart();
        else
            engine.LoadScene(0);
    }
    // Seconds of run time, as the app counts it for scripted input.
    double RunTime() { return engine.time().realTime; }
    // What the levels' managers announced since this run began.
    const LevelSignals& Signals() const { return _signals; }

    // For benchmarks that time the step or read the world.
    engine::PhysicsModule& Physics() { return engine.Get<engine::PhysicsModule>(); }

    engine::Engine engine;
    float frameDt;

private:
    void Watch() {
        if (game::LevelManager* level = game::LevelManager::main.Get()) {
            level->OnLevelEnd.Add([this] { ++_signals.ended; });
            level->OnLevelLoose.Add([this] { ++_signals.lost; });
        }
    }

    LevelSignals _signals;
};

}  // namespace headless_level
