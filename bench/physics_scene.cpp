// Cost of one frame with one physics step through the scene objects, the busiest moment of a
// level: 200 coins rolling on a floor (a layer that does not collide with itself) while 300
// kinematic track pieces stream past a trigger. Beside bench_physics_step, which times the
// bare world, this adds what the module does around the step: rebuild checks, poses pushed
// from transforms, dynamic poses written back and trigger callbacks.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kCoinLayer = 5;

// Carries its track piece along +z each step and back to the start of the loop at the end.
class TrackPiece : public Component {
    ENGINE_COMPONENT(TrackPiece)
public:
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        Vec3 p = rb->Position() + Vec3{0, 0, 4 * kStep};
        if (p.z > 30)
            transform().SetPosition({p.x, p.y, p.z - 60});
        else
            rb->MovePosition(p);
    }
};

// Counts what passes through the trigger, as a hammer's strike zone would hear it.
class EntryCounter : public Component {
    ENGINE_COMPONENT(EntryCounter)
public:
    long entries = 0;
    void OnTriggerEnter(Component&) override { ++entries; }
};

GameObject* Box(Scene& scene, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject* o = scene.CreateObject("Box");
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

struct BusyScene {
    Engine engine;
    PhysicsModule& physics = engine.Add<PhysicsModule>();
    std::vector<Rigidbody*> coins;
    EntryCounter* counter = nullptr;

    BusyScene() {
        engine.time().fixedDelta = kStep;
        Scene& scene = engine.ResetScene("Bench");
        Scene::AwakeBatch batch(scene);
        auto* settings = scene.CreateObject("Physics")->AddComponent<PhysicsSettings>();
        settings->ignoreLayerPairs = {{kCoinLayer, kCoinLayer, 0}};
        for (int i = 0; i < 60; ++i)
            Box(scene, {-float(i) + 0.5f, -0.5f, 0}, {1, 1, 8});
        for (int i = 0; i < 200; ++i)
            coins.push_back(Coin(scene, i));
        counter = Box(scene, {0, 5, 0}, {4, 2, 2}, true)->AddComponent<EntryCounter>();
        for (int i = 0; i < 300; ++i)
            Piece(scene, i);
    }

    static Rigidbody* Coin(Scene& scene, int i) {
        GameObject* o = scene.CreateObject("Coin");
        o->layer = kCoinLayer;
        o->transform().SetPosition({-0.25f * float(i % 20), 0.2f, -3.0f + 0.3f * float(i / 20)});
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->radius = 0.2f;
        sphere->rollingFriction = 0.05f;
        return o->AddComponent<Rigidbody>();
    }
    static void Piece(Scene& scene, int i) {
        GameObject* o = Box(scene, {-1.5f + float(i % 3) * 1.5f, 5, -30.0f + 0.2f * float(i / 3)},
                            {0.3f, 0.6f, 0.1f});
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<TrackPiece>();
    }
};

void BM_FrameCoinsAndTrack(benchmark::State& state) {
    BusyScene busy;
    long frames = 0;
    for (auto _ : state) {
        // Coins are flung again now and then so they roll instead of falling asleep.
        if (frames % 100 == 0)
            for (Rigidbody* coin : busy.coins)
                coin->AddVelocityChange({-4, 0, 0});
        busy.engine.Tick(kStep);  // exactly one fixed step
        ++frames;
    }
    state.counters["trigger_entries_per_step"] =
        benchmark::Counter(double(busy.counter->entries) / double(std::max(frames, 1L)));
    state.counters["bodies"] = double(busy.physics.World().Count());
}
BENCHMARK(BM_FrameCoinsAndTrack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
