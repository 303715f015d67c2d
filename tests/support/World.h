#pragma once
// A small world for tests: an engine with an empty scene, a fixed frame delta and a scripted
// pointer. Build objects inside Build() so their Awake runs after their fields are set, as it
// would for a loaded scene.
//
//     World w;
//     Hammer* h = nullptr;
//     w.Build([&] {
//         h = w.Create("Hammer")->AddComponent<Hammer>();
//         engine::SetField(*h, "_maxForceTime", 0.5f);
//     });
//     w.Press();  w.Tick(10);  w.Release();  w.Tick();
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace testing_support {

// The component types a World's engine knows besides the transforms: each test program defines
// it, the game's programs with every type a game scene may name (support/game/SceneTypes.cpp),
// a module's own program with that module's types. Types a single test file adds are
// registered by that file on its world's engine.
void RegisterTestTypes(engine::ComponentRegistry& types);

class World {
public:
    explicit World(float frameDelta = 1.0f / 60.0f);
    ~World();

    engine::Engine engine;
    float frameDelta;

    engine::Scene& scene() { return engine.scene(); }
    engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr);
    engine::GameObject* CreateUI(const std::string& name, engine::GameObject* parent = nullptr);
    // Runs f with Awake held back; every Awake then runs in creation order.
    void Build(const std::function<void()>& f);

    void Tick(int frames = 1);
    void TickWith(float delta, int frames = 1);
    // Ticks until at least `seconds` of frame time passed.
    void TickSeconds(float seconds);

    void Press(engine::Vec2 at = {540, 960});
    void Move(engine::Vec2 to);
    void Release(engine::Vec2 at = {540, 960});
    // Press, hold for `frames` frames (the press frame included), release.
    void Tap(int heldFrames = 1, engine::Vec2 at = {540, 960});
};

}  // namespace testing_support
