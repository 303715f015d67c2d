// Hot reload's probe: the whole shipped asset set loaded in an engine of its own and thrown
// away (app::CheckScenes), as --watch does once a save has settled. A window run does this
// between two frames, so its time is how long that frame is held back; a frame at 60 Hz has
// 16.7 ms. Measured for the set as shipped (a good save) and for a set whose level scene does
// not parse (a bad save: how soon the problem is known).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

void Probe(benchmark::State& state, const std::string& assets) {
    for (auto _ : state) {
        std::vector<std::string> errors;
        const bool good = app::CheckScenes(assets, "", 1, errors);
        benchmark::DoNotOptimize(good);
    }
}

void BM_ReloadProbeGoodSave(benchmark::State& state) {
    Probe(state, NAILRUSH_ASSETS);
}
BENCHMARK(BM_ReloadProbeGoodSave)->Unit(benchmark::kMillisecond);

// The shipped set with the level scene cut in half, as an editor's first write leaves it.
void BM_ReloadProbeHalfWrittenScene(benchmark::State& state) {
    const fs::path copy = fs::temp_directory_path() / "nailrush-bench-probe";
    fs::remove_all(copy);
    fs::copy(NAILRUSH_ASSETS, copy, fs::copy_options::recursive);
    const fs::path level = copy / "scenes/level.json";
    std::string text;
    {
        std::ifstream in(level, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(level, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    engine::LogCapture quiet;
    Probe(state, copy.string());
    fs::remove_all(copy);
}
BENCHMARK(BM_ReloadProbeHalfWrittenScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
