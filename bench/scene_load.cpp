// Loading scene files whose size is in their hierarchy, from text (one pass, Awake held back):
//  - a chain: each object the child of the one before, up to the deepest a file may go;
//  - chains of that depth side by side, 1,000 to 128,000 objects, doubling;
//  - one parent with every other object as its child, the same sizes.
// Each time includes unloading the scene of the iteration before, as a reload does.
// Goal: time linear in the objects for each shape: each doubling of the objects at most 2.1x
// the time (the time per object flat from 1,000 to 128,000), the fitted complexity O(N).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneFiles.h"
#include "game/GameTypes.h"

namespace {

// `count` objects; object i's parent is parentOf(i) (negative: none).
template <class ParentOf>
std::string SceneText(int count, ParentOf parentOf) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        text += i ? ",\n" : "";
        text += R"({"id": "o)" + std::to_string(i) + "\"";
        if (int p = parentOf(i); p >= 0)
            text += R"(, "parent": "o)" + std::to_string(p) + "\"";
        text += R"(, "transform": {"position": [0, 1, 0]}})";
    }
    return text + "]}";
}

void Load(benchmark::State& state, const std::string& text) {
    engine::Engine engine;
    game::RegisterSceneTypes(engine.Types());
    for (auto _ : state) {
        engine::Scene& scene = engine.ResetScene("Bench");
        std::vector<std::string> errors;
        if (!engine::data::LoadFromString(engine, scene, text, "bench.json", errors)) {
            state.SkipWithError(errors.empty() ? "rejected" : errors.front().c_str());
            return;
        }
        benchmark::DoNotOptimize(scene.ObjectCount());
    }
    state.SetComplexityN(state.range(0));
    // Seconds per object, printed with its SI prefix (us).
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadChain(benchmark::State& state) {
    Load(state, SceneText(static_cast<int>(state.range(0)), [](int i) { return i - 1; }));
}
BENCHMARK(BM_LoadChain)
    ->RangeMultiplier(2)
    ->Range(125, engine::data::kMaxObjectDepth)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_LoadDeepChains(benchmark::State& state) {
    const int depth = engine::data::kMaxObjectDepth;
    Load(state, SceneText(static_cast<int>(state.range(0)),
                          [depth](int i) { return i % depth == 0 ? -1 : i - 1; }));
}
// 1,000 objects doubled up to 128,000, so that neighbouring sizes give the doubling ratio.
void Doublings(benchmark::internal::Benchmark* b) {
    for (int n = 1000; n <= 128000; n *= 2)
        b->Arg(n);
}

BENCHMARK(BM_LoadDeepChains)
    ->Apply(Doublings)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_LoadWide(benchmark::State& state) {
    Load(state, SceneText(static_cast<int>(state.range(0)), [](int i) { return i ? 0 : -1; }));
}
BENCHMARK(BM_LoadWide)
    ->Apply(Doublings)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
