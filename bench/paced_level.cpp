// The level's logic as a player's device runs it: the unattended level (seed 7, 1/60 s frames,
// 46 s of run time, the built-in player) stepped by the program itself, each frame's step
// timed and summed, exactly as the page does it in the browser (app/web/WebMain.cpp):
//  - BM_LevelPaced: one frame per 1/60 s of the wall clock, as the display paces a player's
//    frames; between frames the thread sleeps, so each frame starts with whatever caches the
//    rest of the machine left it (the browser's paced run has the same);
//  - BM_LevelFastForward: the same frames back to back, as `?headless` runs them.
// The time reported is the sum of the frames' steps on the wall clock (manual time), as the page
// measures them; start-up and loading are left out. cpu_ms is the same steps by the thread's CPU
// time: on a loaded machine the difference is time spent waiting for a core. bench/web.mjs divides
// the browser's figures by these.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 0.0166667;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

bool LevelOptions(app::AppOptions& options, std::string& error) {
    std::vector<std::string> args = {"bench",      "--headless", "--autoplay", "--seed", "7",
                                     "--frame-dt", "0.0166667",  "--seconds",  "46"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    options.assets = NAILRUSH_ASSETS;
    return app::ParseAppOptions(int(argv.size()), argv.data(), options, error);
}

void RunLevel(benchmark::State& state, bool paced) {
    for (auto _ : state) {
        app::AppOptions options;
        std::string error;
        if (!LevelOptions(options, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app::App run(std::move(options));
        if (!run.Start()) {
            state.SkipWithError("the level did not start");
            return;
        }
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        Clock::time_point due = Clock::now();
        double stepsMs = 0;
        double cpuMs = 0;
        int frames = 0;
        for (;;) {
            if (paced) {
                due += frame;
                std::this_thread::sleep_until(due);
            }
            const Clock::time_point began = Clock::now();
            const double cpuBegan = ThreadCpuMs();
            const bool more = run.Step();
            const double cpu = ThreadCpuMs() - cpuBegan;
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            if (!more)
                break;
            stepsMs += ms;
            cpuMs += cpu;
            ++frames;
        }
        run.Finish();
        state.SetIterationTime(stepsMs / 1e3);
        state.counters["frames"] = frames;
        state.counters["us_per_frame"] = 1e3 * stepsMs / frames;
        state.counters["cpu_ms"] = cpuMs;
    }
}

void BM_LevelPaced(benchmark::State& state) {
    RunLevel(state, true);
}
BENCHMARK(BM_LevelPaced)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LevelFastForward(benchmark::State& state) {
    RunLevel(state, false);
}
BENCHMARK(BM_LevelFastForward)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
