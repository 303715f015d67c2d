// Draw calls of a drawn frame of the shipped level, offscreen (goal: at most 50), at the
// busiest moments the built-in player reaches: part one with its track full, and part three
// with the launched coins rolling; and what a drawn frame costs on this machine's GL. The CPU
// side of a frame (walking the scene and building the batches, goal: under 0.1 ms) is timed
// on its own: the frame's GL work is finished before the clock starts.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/soak/HeadlessLevel.h"

namespace {

using headless_level::HeadlessLevel;
using Clock = std::chrono::steady_clock;

// This thread's CPU time: on a busy machine the wall clock also counts the time the thread
// waited for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

// Times the module's draw of each frame, by the wall clock and by the thread's CPU time.
struct TimedDraw : engine::EngineModule {
    engine::RenderModule& render;
    std::vector<double>& ms;
    std::vector<double>& cpuMs;
    TimedDraw(engine::RenderModule& r, std::vector<double>& times, std::vector<double>& cpuTimes)
        : render(r), ms(times), cpuMs(cpuTimes) {}
    void OnDraw(engine::Engine& engine) override {
        glFinish();  // what the previous frame left queued is not this frame's cost
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        render.OnDraw(engine);
        cpuMs.push_back(ThreadCpuMs() - cpuStart);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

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
    engine::RenderModule render(*window, renderer.get());
    std::vector<double> drawMs, drawCpuMs;
    int most = 0, partOneMost = 0, partThreeMost = 0;
    bool ended = false;
    {
        HeadlessLevel run(1);
        run.engine.Add<TimedDraw>(render, drawMs, drawCpuMs);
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
            window->Present();
            const int calls = render.DrawCallsLastFrame();
            most = std::max(most, calls);
            (partThree ? partThreeMost : partOneMost) =
                std::max(partThree ? partThreeMost : partOneMost, calls);
        }
    }
    state.counters["max_draw_calls"] = most;
    state.counters["max_draw_calls_parts_one_two"] = partOneMost;
    state.counters["max_draw_calls_part_three"] = partThreeMost;
    state.counters["level_ended"] = ended;
    state.counters["draw_cpu_median_ms"] = Median(drawMs);
    state.counters["draw_thread_cpu_median_ms"] = Median(drawCpuMs);
    state.counters["draw_cpu_worst_ms"] =
        drawMs.empty() ? 0 : *std::max_element(drawMs.begin(), drawMs.end());
    state.SetLabel("goal: <= 50 draw calls");
}
// Frames enough for the whole level at 1/60 s (about 42 s with the built-in player).
BENCHMARK(BM_DrawnLevelFrame)->Iterations(2700)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
