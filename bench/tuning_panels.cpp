// What the tuning panels cost a frame while hidden: the program asks them for the frame's
// delta, hands it every window event and calls its Draw, each of which must do next to nothing
// (no ImGui context exists until it is first shown).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tools/ToolWindow.h"

namespace {

void BM_HiddenTuningPanelsFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::tools::ToolWindow panels(engine);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 200;
    const glm::ivec2 size{540, 960};
    for (auto _ : state) {
        benchmark::DoNotOptimize(panels.HandleEvent(motion, size));
        benchmark::DoNotOptimize(panels.FrameDelta(1.0f / 60.0f));
        panels.Draw(size, size);
    }
}
BENCHMARK(BM_HiddenTuningPanelsFrame);

}  // namespace

BENCHMARK_MAIN();
