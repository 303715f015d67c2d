// Our own code's part of a drawn frame (goal: under 0.08 ms): the whole shipped level played by
// the built-in player, every frame drawn through the renderer into a GL that does nothing
// (NullGl.h). The driver's work, which a GPU or the software renderer does, is left out by
// construction: each GL call costs an empty function, so what is timed is walking the scene,
// the canvases, the text layout, building and sorting the batches and the renderer's own state
// changes. Only the draw of each frame is timed; the game's frame around it is not.
// Each iteration is one whole level; the figures are the medians over the levels, with the
// fastest and slowest level's median beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/NullGl.h"
#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/soak/HeadlessLevel.h"

namespace {

using headless_level::HeadlessLevel;
using Clock = std::chrono::steady_clock;

constexpr glm::ivec2 kDrawable{540, 960};
constexpr double kLevelCap = 120;  // seconds of run time; the level ends well before

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e6 * double(t.tv_sec) + 1e-3 * double(t.tv_nsec);
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What one drawn frame cost and asked of GL.
struct FrameCost {
    double us, cpuUs;
    size_t allocations, glCalls, uniforms, draws, bufferBytes, vertices, uniformBytes;
};

struct TimedFrame : engine::EngineModule {
    engine::render::Renderer& renderer;
    std::vector<FrameCost>& frames;
    engine::CanvasWalk walk;
    TimedFrame(engine::render::Renderer& r, std::vector<FrameCost>& out)
        : renderer(r), frames(out) {}
    void OnDraw(engine::Engine& engine) override {
        const size_t allocations = bench::allocations.load();
        const size_t calls = bench::gl::calls, uniforms = bench::gl::uniformUploads,
                     draws = bench::gl::drawCalls, bytes = bench::gl::bufferBytes,
                     vertices = bench::gl::vertices, uniformBytes = bench::gl::uniformBytes;
        const double cpu = ThreadCpuUs();
        const auto start = Clock::now();
        engine::DrawFrame(engine.scene(), renderer, kDrawable, walk);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        frames.push_back({us, ThreadCpuUs() - cpu, bench::allocations.load() - allocations,
                          bench::gl::calls - calls, bench::gl::uniformUploads - uniforms,
                          bench::gl::drawCalls - draws, bench::gl::bufferBytes - bytes,
                          bench::gl::vertices - vertices, bench::gl::uniformBytes - uniformBytes});
    }
};

std::vector<FrameCost> PlayDrawn(engine::render::Renderer& renderer) {
    std::vector<FrameCost> frames;
    frames.reserve(4000);
    HeadlessLevel run(1);
    run.engine.Add<TimedFrame>(renderer, frames);
    run.engine.SetDrawing(true);
    run.Load();
    game::AutoPlayer player(1);
    bool ended = false;
    if (game::LevelManager* level = game::LevelManager::main.Get())
        level->OnLevelEnd.Add([&] { ended = true; });
    while (!ended && run.RunTime() < kLevelCap)
        run.Tick(player.Step(run.engine));
    return frames;
}

template <class F>
std::vector<double> Each(const std::vector<FrameCost>& frames, F field) {
    std::vector<double> out;
    out.reserve(frames.size());
    for (const FrameCost& f : frames)
        out.push_back(double(field(f)));
    return out;
}

void BM_DrawnFrameOwnCode(benchmark::State& state) {
    std::string error;
    auto renderer = engine::render::Renderer::Create(error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    std::vector<double> medians, cpuMedians, worst;
    std::vector<FrameCost> last;
    for (auto _ : state) {
        last = PlayDrawn(*renderer);
        medians.push_back(Median(Each(last, [](const FrameCost& f) { return f.us; })));
        cpuMedians.push_back(Median(Each(last, [](const FrameCost& f) { return f.cpuUs; })));
        const auto slowest = Each(last, [](const FrameCost& f) { return f.us; });
        worst.push_back(*std::max_element(slowest.begin(), slowest.end()));
    }
    state.counters["frames"] = double(last.size());
    state.counters["median_us"] = Median(medians);
    state.counters["median_us_min"] = *std::min_element(medians.begin(), medians.end());
    state.counters["median_us_max"] = *std::max_element(medians.begin(), medians.end());
    state.counters["thread_cpu_median_us"] = Median(cpuMedians);
    state.counters["worst_us"] = Median(worst);
    const auto allocations = Each(last, [](const FrameCost& f) { return f.allocations; });
    state.counters["allocs_median"] = Median(allocations);
    state.counters["allocs_max"] = *std::max_element(allocations.begin(), allocations.end());
    state.counters["frames_allocating"] = double(
        std::count_if(allocations.begin(), allocations.end(), [](double a) { return a > 0; }));
    state.counters["gl_calls_median"] =
        Median(Each(last, [](const FrameCost& f) { return f.glCalls; }));
    state.counters["uniforms_median"] =
        Median(Each(last, [](const FrameCost& f) { return f.uniforms; }));
    state.counters["buffer_kb_median"] =
        Median(Each(last, [](const FrameCost& f) { return f.bufferBytes; })) / 1024;
    state.counters["uniform_kb_median"] =
        Median(Each(last, [](const FrameCost& f) { return f.uniformBytes; })) / 1024;
    state.counters["draws_median"] = Median(Each(last, [](const FrameCost& f) { return f.draws; }));
    state.counters["vertices_median"] =
        Median(Each(last, [](const FrameCost& f) { return f.vertices; }));
    state.SetLabel("goal: median < 80 us");
}
BENCHMARK(BM_DrawnFrameOwnCode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
