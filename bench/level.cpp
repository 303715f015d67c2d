// The shipped level headless, played by the built-in player at 1/60 s frames:
//  - a whole level: how much faster than real time (goal: at least 300x);
//  - frame cost without drawing at the busiest moments: part one where the most objects are
//    alive, and part three with 200 coins rolling (goal: median under 0.5 ms);
//  - the physics step of the final launch of those 200 coins (goal: none over 4 ms);
//  - loading the level scene and a restart (goal: under 20 ms each);
//  - a frame of the end panel waiting for a tap (goal: well under 1 us).
// For the 200 coins the score is raised as part two ends (the piggy bank pays one coin per 10
// points); the shipped files are used as they are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/core/EngineModule.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "tests/soak/HeadlessLevel.h"

namespace {

using Clock = std::chrono::steady_clock;
using headless_level::HeadlessLevel;

constexpr uint64_t kSeed = 1;
constexpr double kLevelCap = 120;  // seconds of run time; the level ends well before
constexpr int kRollingCoins = 200;
constexpr int kScorePerCoin = 10;
constexpr size_t kDenseFrames = 120;  // the window of part one that is measured

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// On a loaded machine the wall clock also counts the time the thread waited for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Times each physics step: one edge runs before the physics module, one after.
struct StepTimer {
    template <bool Start>
    struct Edge : engine::EngineModule {
        StepTimer* timer;
        explicit Edge(StepTimer* t) : timer(t) {}
        void OnFixedStep(engine::Engine&, float) override {
            if (Start)
                timer->began = Clock::now();
            else
                timer->steps.push_back(Ms(Clock::now() - timer->began));
        }
    };
    Clock::time_point began;
    std::vector<double> steps;

    // Before the level loads: the physics module is made anew between the two edges.
    void Around(HeadlessLevel& run) {
        run.engine.Remove<engine::PhysicsModule>();
        run.engine.Add<Edge<true>>(this);
        run.engine.Add<engine::PhysicsModule>();
        run.engine.Add<Edge<false>>(this);
    }
};

// One level played to its end, with every frame timed and the phase it fell in.
struct PlayedLevel {
    enum Phase { Waiting, PartOne, PartTwo, PartThree, Rolling, Over };
    struct Frame {
        double ms;
        Phase phase;
        size_t objects;
        int steps;           // physics steps the frame held (none in slow motion's short frames)
        size_t allocations;  // heap allocations of the frame, the player's look included
    };
    std::vector<Frame> frames;
    std::vector<double> rollingSteps;  // physics steps from the launch on
    double runSeconds = 0;
    double wallMs = 0;
    double cpuMs = 0;  // this thread's CPU time over the same frames
    int launched = 0;
};

PlayedLevel Play(bool twoHundredCoins, uint64_t seed = kSeed) {
    StepTimer timer;
    HeadlessLevel run(seed);
    timer.Around(run);
    run.Load();
    game::AutoPlayer player(seed);
    PlayedLevel out;
    PlayedLevel::Phase phase = PlayedLevel::Waiting;
    if (game::LevelManager* level = game::LevelManager::main.Get()) {
        level->OnGameStartedEvent.Add([&] { phase = PlayedLevel::PartOne; });
        level->OnFirstPartEndedEvent.Add([&] { phase = PlayedLevel::PartTwo; });
        // Added before the piggy bank's own handler, so it counts the raised score.
        level->OnSecondPartEndedEvent.Add([&] {
            phase = PlayedLevel::PartThree;
            if (game::LevelProgress* progress = game::LevelProgress::main.Get();
                progress && twoHundredCoins)
                progress->SetScore(kRollingCoins * kScorePerCoin);
        });
        level->OnLevelEnd.Add([&] { phase = PlayedLevel::Over; });
    }
    size_t rollingFrom = 0;
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    while (phase != PlayedLevel::Over && run.RunTime() < kLevelCap) {
        const size_t allocationsBefore = bench::allocations.load();
        const std::vector<engine::PointerEvent> input = player.Step(run.engine);
        const size_t stepsBefore = timer.steps.size();
        const auto before = Clock::now();
        run.Tick(input);
        out.frames.push_back({Ms(Clock::now() - before), phase, run.engine.scene().ObjectCount(),
                              int(timer.steps.size() - stepsBefore),
                              bench::allocations.load() - allocationsBefore});
        // The launch: the coins enter the world all at once.
        if (phase == PlayedLevel::PartThree && rollingFrom == 0 &&
            run.Physics().World().Count() >= size_t(kRollingCoins) && twoHundredCoins) {
            phase = PlayedLevel::Rolling;
            rollingFrom = timer.steps.size();
            out.launched = int(run.Physics().World().Count());
        }
    }
    out.wallMs = Ms(Clock::now() - start);
    out.cpuMs = ThreadCpuMs() - cpuStart;
    out.runSeconds = run.RunTime();
    if (rollingFrom > 0)
        out.rollingSteps.assign(timer.steps.begin() + long(rollingFrom) - 1, timer.steps.end());
    return out;
}

// The player's own look at the scene each frame is timed with the frame.
void BM_WholeLevelHeadless(benchmark::State& state) {
    std::vector<double> speedups, cpuSpeedups;
    double seconds = 0;
    size_t allocations = 0, frames = 0, allocating = 0;
    for (auto _ : state) {
        PlayedLevel level = Play(false);
        seconds = level.runSeconds;
        speedups.push_back(level.runSeconds * 1000.0 / level.wallMs);
        cpuSpeedups.push_back(level.runSeconds * 1000.0 / level.cpuMs);
        for (const PlayedLevel::Frame& f : level.frames) {
            allocations += f.allocations;
            allocating += f.allocations > 0;
        }
        frames += level.frames.size();
        benchmark::DoNotOptimize(level);
    }
    // The input vector the player hands over each frame is one of them when it holds a press.
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["frames_allocating"] = double(allocating) / double(frames);
    state.counters["level_seconds"] = seconds;
    state.counters["x_real_time"] = Median(speedups);
    state.counters["x_real_time_min"] = *std::min_element(speedups.begin(), speedups.end());
    state.counters["x_real_time_max"] = *std::max_element(speedups.begin(), speedups.end());
    state.counters["x_real_time_cpu"] = Median(cpuSpeedups);
    state.SetLabel("goal: >= 2000x real time");
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each seed plays a different level run: the slowest of seeds 1-20 is the figure.
void BM_WholeLevelEverySeed(benchmark::State& state) {
    double slowest = 0, slowestSeed = 0, slowestCpu = 0;
    for (auto _ : state) {
        slowest = slowestCpu = 1e18;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            PlayedLevel level = Play(false, seed);
            const double speedup = level.runSeconds * 1000.0 / level.wallMs;
            if (speedup < slowest) {
                slowest = speedup;
                slowestSeed = double(seed);
            }
            slowestCpu = std::min(slowestCpu, level.runSeconds * 1000.0 / level.cpuMs);
        }
    }
    state.counters["x_real_time_slowest"] = slowest;
    state.counters["x_real_time_slowest_cpu"] = slowestCpu;
    state.counters["slowest_seed"] = slowestSeed;
    state.SetLabel("goal: every seed > 1500x real time");
}
BENCHMARK(BM_WholeLevelEverySeed)->Unit(benchmark::kMillisecond)->Iterations(1);

// Part one where the most objects are alive: the window of frames around the peak.
void BM_FramePartOneDensest(benchmark::State& state) {
    std::vector<double> window;
    size_t peak = 0;
    for (auto _ : state) {
        PlayedLevel level = Play(false);
        size_t at = 0;
        for (size_t i = 0; i < level.frames.size(); ++i)
            if (level.frames[i].phase == PlayedLevel::PartOne &&
                level.frames[i].objects > level.frames[at].objects)
                at = i;
        peak = level.frames[at].objects;
        const size_t from = at > kDenseFrames / 2 ? at - kDenseFrames / 2 : 0;
        for (size_t i = from; i < std::min(level.frames.size(), from + kDenseFrames); ++i)
            window.push_back(level.frames[i].ms);
    }
    state.counters["median_frame_ms"] = Median(window);
    state.counters["max_frame_ms"] = *std::max_element(window.begin(), window.end());
    state.counters["objects_at_peak"] = double(peak);
    state.SetLabel("goal: median < 0.5 ms");
}
BENCHMARK(BM_FramePartOneDensest)->Unit(benchmark::kMillisecond)->Iterations(5);

// Part three from the launch of 200 coins to the end of the level. Slow motion leaves many of
// these frames without a physics step, so the frames with one are the figure and the others
// are reported apart (mixed, their median understates a frame's cost).
void BM_FramePartThreeRollingCoins(benchmark::State& state) {
    std::vector<double> frames, idle, steps;
    int launched = 0;
    for (auto _ : state) {
        PlayedLevel level = Play(true);
        launched = level.launched;
        for (const PlayedLevel::Frame& f : level.frames)
            if (f.phase == PlayedLevel::Rolling)
                (f.steps > 0 ? frames : idle).push_back(f.ms);
        steps.insert(steps.end(), level.rollingSteps.begin(), level.rollingSteps.end());
    }
    state.counters["bodies_at_launch"] = launched;
    state.counters["median_frame_ms"] = Median(frames);
    state.counters["frames_with_step"] = double(frames.size()) / double(state.iterations());
    state.counters["median_frame_no_step_ms"] = Median(idle);
    state.counters["frames_without_step"] = double(idle.size()) / double(state.iterations());
    state.counters["max_frame_ms"] =
        frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["max_step_ms"] =
        steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
    state.counters["median_step_ms"] = Median(steps);
    state.SetLabel("goal: median frame with a step < 0.5 ms, no step > 4 ms");
}
BENCHMARK(BM_FramePartThreeRollingCoins)->Unit(benchmark::kMillisecond)->Iterations(5);

// After the level ends its panel waits for a tap: the frames of that wait, played by the
// built-in player as a run given more seconds than the level lasts plays them (goal: well
// under 1 us a frame). The panel's entrance is left to finish first.
void BM_EndPanelFrame(benchmark::State& state) {
    HeadlessLevel run(kSeed);
    run.Load();
    game::AutoPlayer player(kSeed);
    bool over = false;
    if (game::LevelManager* level = game::LevelManager::main.Get())
        level->OnLevelEnd.Add([&] { over = true; });
    while (!over && run.RunTime() < kLevelCap)
        run.Tick(player.Step(run.engine));
    constexpr int kEntranceFrames = 600;
    for (int i = 0; i < kEntranceFrames; ++i)
        run.Tick(player.Step(run.engine));
    const size_t allocationsBefore = bench::allocations.load();
    const double cpuStart = ThreadCpuMs();
    for (auto _ : state)
        run.Tick(player.Step(run.engine));
    const double frames = double(state.iterations());
    state.counters["cpu_us_per_frame"] = (ThreadCpuMs() - cpuStart) * 1e3 / frames;
    state.counters["allocs_per_frame"] =
        double(bench::allocations.load() - allocationsBefore) / frames;
    state.counters["level_over"] = over;
    state.SetLabel("goal: well under 1 us");
}
BENCHMARK(BM_EndPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
    HeadlessLevel run(kSeed);
    run.Load();  // templates are loaded once per process, as in the game
    for (auto _ : state)
        run.Load();
    state.SetLabel("goal: < 20 ms");
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// The frame in which the level's Restart is applied, from a level in play.
void BM_RestartLevel(benchmark::State& state) {
    HeadlessLevel run(kSeed);
    run.Load();
    game::AutoPlayer player(kSeed);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 300; ++i)
            run.Tick(player.Step(run.engine));
        run.Restart();
        state.ResumeTiming();
        run.Tick();
    }
    state.SetLabel("goal: < 20 ms");
}
BENCHMARK(BM_RestartLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
