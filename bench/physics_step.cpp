// Cost of one physics step in the two busiest moments of a level: the track carrying hundreds
// of colliders past a trigger while coins roll, and the final launch of every coin at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/physics/detail/PhysicsWorld.h"

namespace {

using namespace engine::physics;

constexpr float kStep = 0.02f;
constexpr uint32_t kCoinLayer = 5;
const glm::quat kIdentity(1, 0, 0, 0);

BodyDesc Coin(glm::vec3 position) {
    BodyDesc coin;
    coin.motion = Motion::Dynamic;
    coin.position = position;
    coin.layer = kCoinLayer;
    coin.rollingFriction = 0.05f;
    coin.shapes.push_back(ShapeDesc::Sphere(0.2f));
    return coin;
}

void AddFloor(PhysicsWorld& world, int tiles) {
    for (int i = 0; i < tiles; ++i) {
        BodyDesc tile;
        tile.position = {-float(i) + 0.5f, -0.5f, 0};
        tile.shapes.push_back(ShapeDesc::Box({1, 1, 8}));
        world.Add(tile);
    }
}

// 200 coins rolling on a floor while 300 kinematic track pieces stream through a static
// trigger, each piece moved every step as the track mover does.
void BM_StepCoinsAndTrack(benchmark::State& state) {
    PhysicsWorld world;
    world.SetLayersCollide(kCoinLayer, kCoinLayer, false);
    AddFloor(world, 60);
    std::vector<BodyId> coins;
    for (int i = 0; i < 200; ++i) {
        coins.push_back(
            world.Add(Coin({-0.25f * float(i % 20), 0.2f, -3.0f + 0.3f * float(i / 20)})));
    }
    world.Add([] {
        BodyDesc trigger;
        trigger.isTrigger = true;
        trigger.position = {0, 5, 0};
        trigger.shapes.push_back(ShapeDesc::Box({4, 2, 2}));
        return trigger;
    }());
    std::vector<BodyId> pieces;
    for (int i = 0; i < 300; ++i) {
        BodyDesc piece;
        piece.motion = Motion::Kinematic;
        piece.position = {-1.5f + float(i % 3) * 1.5f, 5, -30.0f + 0.2f * float(i / 3)};
        piece.shapes.push_back(ShapeDesc::Box({0.3f, 0.6f, 0.1f}));
        pieces.push_back(world.Add(piece));
    }

    long step = 0;
    size_t entries = 0;
    for (auto _ : state) {
        // Coins are flung again now and then so they roll instead of falling asleep.
        if (step % 100 == 0) {
            for (BodyId coin : coins) {
                world.AddVelocityChange(coin, {-4, 0, 0});
            }
        }
        for (BodyId piece : pieces) {
            glm::vec3 p = world.GetPose(piece).position + glm::vec3(0, 0, 4 * kStep);
            if (p.z > 30.0f) {
                world.SetPose(piece, {p.x, p.y, p.z - 60.0f}, kIdentity);
            } else {
                world.MoveKinematic(piece, p, kIdentity);
            }
        }
        world.Step(kStep);
        entries += world.TriggerEnters().size();
        ++step;
    }
    state.counters["trigger_entries_per_step"] =
        benchmark::Counter(double(entries) / double(std::max(step, 1L)));
}
BENCHMARK(BM_StepCoinsAndTrack)->Unit(benchmark::kMillisecond);

// The final launch: coins created at one spot and flung along -x in the same step. With
// self-collision off (argument 1) the worst step stays small; argument 0 shows what happens
// without that layer rule.
void BM_LaunchCoinsAtOneSpot(benchmark::State& state) {
    const bool selfCollisionOff = state.range(0) != 0;
    const int coinCount = int(state.range(1));
    double worstMs = 0.0;
    double totalMs = 0.0;
    long steps = 0;
    for (auto _ : state) {
        PhysicsWorld world;
        world.SetLayersCollide(kCoinLayer, kCoinLayer, !selfCollisionOff);
        AddFloor(world, 60);
        for (int i = 0; i < coinCount; ++i) {
            const BodyId coin = world.Add(Coin({0, 0.5f, 0}));
            world.AddVelocityChange(coin, {-(20.0f + 10.0f * float(i) / float(coinCount)), 0, 0});
        }
        for (int i = 0; i < 50; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(kStep);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worstMs = std::max(worstMs, took.count());
            totalMs += took.count();
            ++steps;
        }
    }
    state.counters["worst_step_ms"] = worstMs;
    state.counters["mean_step_ms"] = totalMs / double(std::max(steps, 1L));
}
BENCHMARK(BM_LaunchCoinsAtOneSpot)
    ->Args({1, 200})
    ->Args({1, 300})
    ->Args({0, 200})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
