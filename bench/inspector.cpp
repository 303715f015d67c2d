// What the inspector costs a frame while it is hidden: the program asks it for the frame's
// delta, hands it every window event and calls its Draw, each of which must do next to nothing
// (no ImGui context exists until it is first shown).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tools/Inspector.h"

namespace {

void BM_HiddenInspectorFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::tools::Inspector inspector(engine);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 200;
    const glm::ivec2 size{540, 960};
    for (auto _ : state) {
        benchmark::DoNotOptimize(inspector.HandleEvent(motion, size));
        benchmark::DoNotOptimize(inspector.FrameDelta(1.0f / 60.0f));
        inspector.Draw(size, size);
    }
}
BENCHMARK(BM_HiddenInspectorFrame);

}  // namespace

BENCHMARK_MAIN();
