#pragma once
// What a run of nailrush was asked to do, from its command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class RunMode { Windowed, Offscreen, Headless };

struct Screenshot {
    double time = 0;  // seconds of run time
    std::string path;
};

struct AppOptions {
    RunMode mode = RunMode::Windowed;
    std::optional<double> seconds;  // stop after this much run time
    float frameDt = 1.0f / 60.0f;   // headless and offscreen runs
    bool fixedFrameDt = false;      // a window steps by frameDt too (the page's frame-dt)
    std::optional<uint64_t> seed;
    std::string assets;
    std::string scene;  // a scene file instead of the level
    std::vector<Screenshot> screenshots;
    std::string input;   // scripted pointer input
    std::string record;  // where to write this run's pointer input
    std::string trace;
    bool autoplay = false;
    bool help = false;
};

// False with a message naming the option when the command line is wrong.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* AppUsage();

}  // namespace app
