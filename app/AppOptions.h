#pragma once
// What a run of nailrush was asked to do, from its command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class RunMode { Windowed, Offscreen, Headless };

// Hot reload: off, restart the level on a good save, or restart and replay the input so far.
enum class WatchMode { Off, Restart, Replay };

struct Screenshot {
    double time = 0;  // seconds of run time
    std::string path;
};

// The ranges the numeric options accept, checked on the value as the run uses it.
inline constexpr double kMaxRunSeconds = 1e7;  // about four months: past that, say no limit
inline constexpr float kMinFrameDt = 1e-4f;    // ten thousand frames a second
inline constexpr float kMaxFrameDt = 1.0f;

struct AppOptions {
    RunMode mode = RunMode::Windowed;
    std::optional<double> seconds;  // stop after this much run time
    float frameDt = 1.0f / 60.0f;   // headless and offscreen runs
    bool frameDtGiven = false;      // on the command line, rather than the default
    // Each fixed frame delta varies by up to this much, from the seed (headless and offscreen).
    float frameJitter = 0;
    bool frameJitterGiven = false;
    bool fixedFrameDt = false;  // a window steps by frameDt too (the page's frame-dt)
    std::optional<uint64_t> seed;
    std::string assets;
    std::string scene;  // a scene file instead of the level
    int level = 1;      // which level of the level list, 1 to engine::data::kMaxLevel
    bool levelGiven = false;
    // The window's (or the offscreen surface's) size in pixels, 64 to 8192 each way.
    int width = 540;
    int height = 960;
    std::vector<Screenshot> screenshots;
    std::string input;   // scripted pointer input
    std::string record;  // where to write this run's pointer input
    std::string trace;
    std::string stats;  // a CSV line a minute: objects, memory, frame time
    // The player's progress (level reached, coins, looks) to start from and keep; empty: the
    // user's own for a run played by hand, none for an unattended one.
    std::string progress;
    bool autoplay = false;
    bool traceEffects = false;  // the trace has lines for looks too (a camera shake)
    bool inspect = false;       // the tuning panels shown from the start (F1 shows and hides them)
    WatchMode watch = WatchMode::Off;
    bool help = false;
};

// False with a message naming the option when the command line is wrong.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);

// The frame delta and jitter as a run uses them (floats), from seconds given as text or in a
// recording; false with the reason when they are out of range, alone or together. `what`
// names where they came from in the message.
bool CheckFrameDt(double seconds, const std::string& what, float& out, std::string& error);
bool CheckFrameJitter(double seconds, const std::string& what, float& out, std::string& error);
bool CheckFrameTiming(float frameDt, float frameJitter, std::string& error);
const char* AppUsage();

}  // namespace app
