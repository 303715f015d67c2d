// Tweens: 10,000 float tweens (Utils::LerpFloat) running on components at once, stepped in one
// frame (goal: under 1 ms), and what starting one costs in allocations (goal: at most one, and
// that one from the frame pool). Allocations are counted with a replaced operator new; the
// pool's own count of frames it had to take from the system is printed beside it.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/FramePool.h"
#include "game/core/Utils.h"

using bench::allocations;

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTweens = 10000;
constexpr float kLongTween = 1e6f;  // never ends while measured

// What a game component does with a tween: moves a value of its own.
class Tweened : public Component {
    ENGINE_COMPONENT(Tweened)
public:
    float value = 0;
    RoutineHandle StartTween() {
        return StartRoutine(game::Utils::LerpFloat(kLongTween, [this](float t) { value = t; }));
    }
};

struct TweenWorld {
    Engine engine;
    std::vector<Tweened*> owners;

    explicit TweenWorld(int objects) {
        Scene& scene = engine.ResetScene("Bench");
        Scene::AwakeBatch batch(scene);
        for (int i = 0; i < objects; ++i)
            owners.push_back(scene.CreateObject("Tweened")->AddComponent<Tweened>());
    }
};

void BM_StepTenThousandTweens(benchmark::State& state) {
    TweenWorld world(kTweens);
    for (Tweened* t : world.owners)
        t->StartTween();
    world.engine.Tick(kFrame);  // every component has started
    for (auto _ : state)
        world.engine.Tick(kFrame);
    state.counters["tweens"] = double(world.engine.routines().Count());
    state.SetLabel("goal: < 1 ms per frame");
}
BENCHMARK(BM_StepTenThousandTweens)->Unit(benchmark::kMillisecond);

// Starts and stops tweens on warm components: the steady state of a game, where pool frames
// are reused. The first start of each frame size may take one frame from the system.
void BM_StartTween(benchmark::State& state) {
    TweenWorld world(1);
    Tweened* owner = world.owners.front();
    world.engine.Tick(kFrame);
    size_t coldBefore = allocations.load();
    size_t coldPoolBefore = FramePool::SystemAllocations();
    RoutineHandle first = owner->StartTween();
    const double coldAllocs = double(allocations.load() - coldBefore);
    const double coldPool = double(FramePool::SystemAllocations() - coldPoolBefore);
    owner->StopRoutine(first);

    size_t before = allocations.load();
    size_t poolBefore = FramePool::SystemAllocations();
    for (auto _ : state) {
        RoutineHandle h = owner->StartTween();
        owner->StopRoutine(h);
    }
    const double n = double(state.iterations());
    state.counters["allocs_per_start"] = double(allocations.load() - before) / n;
    state.counters["pool_system_allocs_per_start"] =
        double(FramePool::SystemAllocations() - poolBefore) / n;
    state.counters["first_start_allocs"] = coldAllocs;
    state.counters["first_start_pool_allocs"] = coldPool;
    state.SetLabel("goal: <= 1 alloc per start, from the pool");
}
BENCHMARK(BM_StartTween);

// Starting 10,000 at once in one frame, as a burst of effects would.
void BM_StartTenThousandTweens(benchmark::State& state) {
    TweenWorld world(kTweens);
    world.engine.Tick(kFrame);
    std::vector<RoutineHandle> handles(kTweens);
    size_t allocs = 0;
    size_t poolAllocs = 0;
    for (auto _ : state) {
        size_t before = allocations.load();
        size_t poolBefore = FramePool::SystemAllocations();
        for (int i = 0; i < kTweens; ++i)
            handles[size_t(i)] = world.owners[size_t(i)]->StartTween();
        allocs += allocations.load() - before;
        poolAllocs += FramePool::SystemAllocations() - poolBefore;
        state.PauseTiming();
        for (int i = 0; i < kTweens; ++i)
            world.owners[size_t(i)]->StopRoutine(handles[size_t(i)]);
        world.engine.Tick(kFrame);
        state.ResumeTiming();
    }
    const double starts = double(state.iterations()) * kTweens;
    state.counters["allocs_per_start"] = double(allocs) / starts;
    state.counters["pool_system_allocs_per_start"] = double(poolAllocs) / starts;
    state.SetLabel("goal: <= 1 alloc per start, from the pool");
}
BENCHMARK(BM_StartTenThousandTweens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
