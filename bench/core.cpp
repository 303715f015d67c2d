// The engine's core at scale, on scenes built in code:
//  - a frame of 10,000 idle objects (a component with no callbacks each): goal < 0.02 ms;
//  - FindAllOfType with 10 matches among 20,000 objects: goal < 1 us;
//  - a raise with 1 live and 20,000 dead handlers beside one with 1 live handler: within 2x;
//  - creating and destroying 10,000 objects: goal < 2 ms, and the allocations per object;
//  - a world position read deep in a hierarchy (what the physics sync and searches read);
//  - copying handles, as signal lists and lambda captures do.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "engine/core/Core.h"
#include "game/core/Signal.h"

using bench::allocations;

namespace {

// Has scene fields but no frame callbacks: what most dressing and data components are.
class Idle : public engine::Component {
    ENGINE_COMPONENT(Idle)
public:
    float value = 0;
};

class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker)
};

class Receiver : public engine::Component {
    ENGINE_COMPONENT(Receiver)
public:
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void Fill(engine::Scene& scene, int count) {
    for (int i = 0; i < count; ++i)
        scene.CreateObject("Idle")->AddComponent<Idle>();
}

void BM_IdleFrame(benchmark::State& state) {
    engine::Engine e;
    Fill(e.ResetScene(), static_cast<int>(state.range(0)));
    e.Tick(1.0f / 60);  // every Start has run
    for (auto _ : state)
        e.Tick(1.0f / 60);
    state.SetLabel("goal at 10000: < 0.02 ms");
}
BENCHMARK(BM_IdleFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindAllOfType(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.ResetScene();
    const int total = 20000, matches = 10;
    for (int i = 0; i < total; ++i) {
        engine::GameObject* o = scene.CreateObject("Object");
        if (i % (total / matches) == 0)
            o->AddComponent<Marker>();
        else
            o->AddComponent<Idle>();
    }
    e.Tick(1.0f / 60);
    size_t found = 0;
    for (auto _ : state) {
        auto all = scene.FindAllOfType<Marker>();
        found = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetLabel("goal: < 1 us");
}
BENCHMARK(BM_FindAllOfType)->Unit(benchmark::kNanosecond);

// range(0): dead handlers beside the one live one.
void BM_RaiseWithDeadHandlers(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.ResetScene();
    game::Signal<int> signal;
    auto* live = scene.CreateObject("Live")->AddComponent<Receiver>();
    signal.Add(live, &Receiver::OnValue);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* r = scene.CreateObject("Dead")->AddComponent<Receiver>();
        signal.Add(r, &Receiver::OnValue);
        scene.Destroy(&r->gameObject());
    }
    e.Tick(1.0f / 60);  // the dead are deleted
    for (auto _ : state)
        signal.Raise(1);
    benchmark::DoNotOptimize(live->sum);
    state.SetLabel("goal: 20000 dead within 2x of 0 dead");
}
BENCHMARK(BM_RaiseWithDeadHandlers)->Arg(0)->Arg(20000)->Unit(benchmark::kNanosecond);

void BM_CreateDestroy(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.ResetScene();
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made(static_cast<size_t>(count));
    e.Tick(1.0f / 60);
    size_t allocs = 0;
    for (auto _ : state) {
        size_t before = allocations.load();
        for (int i = 0; i < count; ++i)
            made[static_cast<size_t>(i)] = scene.CreateObject("Object");
        for (auto* o : made)
            scene.Destroy(o);
        scene.EndOfFrame();
        allocs += allocations.load() - before;
    }
    state.counters["allocs_per_object"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations()) / count;
    state.SetLabel("goal at 10000: < 2 ms");
}
BENCHMARK(BM_CreateDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);

// range(0): depth of the chain above the transform that is read.
void BM_DeepWorldPosition(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.ResetScene();
    engine::Transform* t = nullptr;
    for (int64_t i = 0; i <= state.range(0); ++i) {
        t = &scene.CreateObject("Link", t)->transform();
        t->SetLocalPosition({1, 0, 0});
        t->SetLocalRotation(engine::Quat::Euler({0, 10, 0}));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(t->Position());
}
BENCHMARK(BM_DeepWorldPosition)->Arg(1)->Arg(4)->Unit(benchmark::kNanosecond);

// Copying handles as signal lists and lambda captures do: 1,000 copies into a list, then read.
void BM_CopyHandles(benchmark::State& state) {
    engine::Engine e;
    engine::Scene& scene = e.ResetScene();
    engine::Handle<Idle> source = scene.CreateObject("Target")->AddComponent<Idle>();
    std::vector<engine::Handle<Idle>> copies(1000);
    for (auto _ : state) {
        for (auto& c : copies)
            c = source;
        benchmark::DoNotOptimize(copies.data());
        benchmark::DoNotOptimize(copies.back().Get());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(copies.size()));
}
BENCHMARK(BM_CopyHandles)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
