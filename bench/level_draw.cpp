// Draw calls of a drawn frame of the shipped level, offscreen (goal: at most 50), at the
// busiest moments the built-in player reaches: part one with its track full, and part three
// with the launched coins rolling; and what a drawn frame costs on this machine's GL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/soak/HeadlessLevel.h"

namespace {

using headless_level::HeadlessLevel;

void BM_DrawnLevelFrame(benchmark::State& state) {
    std::string error;
    auto window = engine::render::Window::Open(engine::render::Window::Mode::Offscreen, 540, 960,
                                               "bench", error);
    if (!window) {
        state.SkipWithError(("no offscreen window: " + error).c_str());
        return;
    }
    auto renderer = engine::render::Renderer::Create(error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    engine::RenderModule render(*window, *renderer);
    int most = 0, partOneMost = 0, partThreeMost = 0;
    bool ended = false;
    {
        HeadlessLevel run(1);
        run.engine.AddModule(&render);
        run.engine.SetDrawing(true);
        run.Load();
        game::AutoPlayer player(1);
        bool partThree = false;
        if (game::LevelManager* level = game::LevelManager::main.Get()) {
            level->OnSecondPartEndedEvent.Add([&] { partThree = true; });
            level->OnLevelEnd.Add([&] { ended = true; });
        }
        for (auto _ : state) {
            run.Tick(player.Step(run.engine));
            const int calls = render.DrawCallsLastFrame();
            most = std::max(most, calls);
            (partThree ? partThreeMost : partOneMost) =
                std::max(partThree ? partThreeMost : partOneMost, calls);
        }
        run.engine.RemoveModule(&render);
    }
    state.counters["max_draw_calls"] = most;
    state.counters["max_draw_calls_parts_one_two"] = partOneMost;
    state.counters["max_draw_calls_part_three"] = partThreeMost;
    state.counters["level_ended"] = ended;
    state.SetLabel("goal: <= 50 draw calls");
}
// Frames enough for the whole level at 1/60 s (about 42 s with the built-in player).
BENCHMARK(BM_DrawnLevelFrame)->Iterations(2700)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
