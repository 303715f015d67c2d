/*
 * Turns the command line into an AppOptions and holds the limits on frame timing. ParseAppOptions
 * walks the arguments once, sets the plain flags itself and hands an option with a value to
 * TakeValue, which writes into the same struct. The first bad argument ends the walk with a
 * message in error, and the options read before it stay stored. Rules that join two options wait
 * until the walk is over. App::TakeRecordedTiming runs a recording's timing through the same Check
 * functions, so a replay and a typed option obey the same limits.
 */
#include "app/AppOptions.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/InputScript.h"
#include "engine/data/LevelList.h"

namespace app {

namespace {

std::string Got(std::string_view value) {
    return ", got " + app::QuoteForMessage(value);
}

// %g keeps six significant digits and drops trailing zeros: 30.0 reads as 30, and 1/60 as
// 0.0166667.
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Seconds of run time: a number from 0 to kMaxRunSeconds.
bool ParseRunTime(std::string_view s, double& out) {
    // Both ends are allowed. A number out of range may already be in out when this returns false,
    // so callers pass a local and copy it on success.
    return app::ParseFiniteNumber(s, out) && out >= 0 && out <= kMaxRunSeconds;
}

bool ParseScreenshot(std::string_view s, Screenshot& out) {
    // The first colon splits the text, so the path may hold more of them: 2.5:C:/a.png is time 2.5
    // and path C:/a.png. A colon with nothing after it is refused.
    size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon + 1 >= s.size())
        return false;
    out.path = std::string(s.substr(colon + 1));
    return ParseRunTime(s.substr(0, colon), out.time);
}

// Keep this list in step with the branches of TakeValue: a name missing here is reported as
// unknown before its branch is reached.
bool TakesValue(std::string_view name) {
    for (const char* known : {"--seconds", "--frame-dt", "--frame-jitter", "--seed", "--screenshot",
                              "--assets", "--scene", "--level", "--input", "--record", "--trace",
                              "--stats", "--progress", "--size"})
        if (name == known)
            return true;
    return false;
}

// Reads one option that takes a value; false with a message if it is missing or malformed.
bool TakeValue(AppOptions& o, std::string_view name, std::string_view value, std::string& error) {
    double number = 0;
    // The error returns below use the comma operator: the message is assigned first, then false is
    // what the function returns.
    const std::string option(name);
    // An empty value would read as the option left out: a script with an unset variable
    // would run without the trace it asked for.
    if (value.empty())
        return error = option + " wants a value, got an empty one", false;
    if (name == "--seconds") {
        if (!ParseRunTime(value, number))
            return error = "--seconds wants a number of seconds from 0 to " +
                           Seconds(kMaxRunSeconds) + Got(value),
                   false;
        // Left unset, the limit is chosen by App::Start: none in a real window, 30 seconds
        // otherwise. A given 0 is a limit too, met before the first frame.
        o.seconds = number;
    } else if (name == "--frame-dt" || name == "--frame-jitter") {
        const bool dt = name == "--frame-dt";
        if (!app::ParseFiniteNumber(value, number))
            return error = option + " wants a number of seconds" + Got(value), false;
        // A refused value leaves the option as it was. The given flag set next lets
        // App::TakeRecordedTiming report a conflict for typed timing but not for a default.
        if (dt ? !CheckFrameDt(number, option, o.frameDt, error)
               : !CheckFrameJitter(number, option, o.frameJitter, error))
            return false;
        (dt ? o.frameDtGiven : o.frameJitterGiven) = true;
    } else if (name == "--seed") {
        uint64_t seed = 0;
        if (!app::ParseSeed(value, seed))
            return error =
                       "--seed wants a whole number from 0 to 18446744073709551615" + Got(value),
                   false;
        // Zero is a seed like any other; with none given, App takes one from the clock in a
        // real-time run and uses 1 elsewhere.
        o.seed = seed;
    } else if (name == "--level") {
        uint64_t level = 0;
        // The range is checked on the 64-bit number, before the cast: 4294967297 is refused here,
        // where an int would have wrapped it to 1.
        if (!app::ParseSeed(value, level) || level < 1 || level > engine::data::kMaxLevel)
            return error = "--level wants a whole number from 1 to " +
                           std::to_string(engine::data::kMaxLevel) + Got(value),
                   false;
        o.level = static_cast<int>(level);
        // Tells a typed --level 1 from the default. App::RestoreProgress then puts the typed level
        // in place of the one from the progress file.
        o.levelGiven = true;
    } else if (name == "--screenshot") {
        Screenshot shot;
        if (!ParseScreenshot(value, shot))
            return error = "--screenshot wants T:FILE.png with T from 0 to " +
                           Seconds(kMaxRunSeconds) + " seconds" + Got(value),
                   false;
        // Repeats add up here, while for the other options with a value the last one wins. App
        // sorts the shots by time, so typing order matters just between equal times.
        o.screenshots.push_back(shot);
    } else if (name == "--assets") {
        o.assets = value;
    } else if (name == "--scene") {
        o.scene = value;
    } else if (name == "--input") {
        o.input = value;
    } else if (name == "--record") {
        o.record = value;
    } else if (name == "--trace") {
        o.trace = value;
    } else if (name == "--stats") {
        o.stats = value;
    } else if (name == "--size") {
        uint64_t w = 0, h = 0;
        // Splits at the first lower-case x: 540x960 gives w = 540 and h = 960. The limits are
        // applied before the casts, so both fit an int.
        const size_t x = value.find('x');
        if (x == std::string_view::npos || !app::ParseSeed(value.substr(0, x), w) ||
            !app::ParseSeed(value.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
            return error = "--size wants WxH in pixels, each from 64 to 8192" + Got(value), false;
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    } else if (name == "--progress") {
        o.progress = value;
    } else {
        return error = "unknown option " + app::QuoteForMessage(option), false;
    }
    return true;
}

}  // namespace

// what names the source of the number in the message: the option, or a recording's file and header
// line. out is written on success only.
bool CheckFrameDt(double seconds, const std::string& what, float& out, std::string& error) {
    // 1e-300 is a fine double and 0 as a float: the check is on the float.
    const float dt = static_cast<float>(seconds);
    if (!std::isfinite(seconds) || !(dt >= kMinFrameDt && dt <= kMaxFrameDt)) {
        error = what + " wants seconds from " + Seconds(kMinFrameDt) + " to " +
                Seconds(kMaxFrameDt) + ", got " + Seconds(seconds);
        return false;
    }
    out = dt;
    return true;
}

// Unlike a frame delta, 0 is fine and means no variation. Whether the jitter suits the delta is
// left to CheckFrameTiming.
bool CheckFrameJitter(double seconds, const std::string& what, float& out, std::string& error) {
    const float jitter = static_cast<float>(seconds);
    if (!std::isfinite(seconds) || !(jitter >= 0 && jitter <= kMaxFrameDt)) {
        error =
            what + " wants seconds from 0 to " + Seconds(kMaxFrameDt) + ", got " + Seconds(seconds);
        return false;
    }
    out = jitter;
    return true;
}

bool CheckFrameTiming(float frameDt, float frameJitter, std::string& error) {
    if (frameJitter == 0)
        return true;
    // The two extremes stand for the whole spread: a delta of 0.02 with jitter 0.005 gives frames
    // from 0.015 to 0.025, and both ends must lie within the limits for a single delta.
    const float shortest = frameDt - frameJitter;
    const float longest = frameDt + frameJitter;
    if (shortest >= kMinFrameDt && longest <= kMaxFrameDt)
        return true;
    error = "--frame-jitter " + Seconds(frameJitter) + " on a frame delta of " + Seconds(frameDt) +
            " s gives frames from " + Seconds(shortest) + " to " + Seconds(longest) +
            " s; each must be from " + Seconds(kMinFrameDt) + " to " + Seconds(kMaxFrameDt) + " s";
    return false;
}

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Among --headless and --offscreen the last one given decides the mode; the two --watch
        // forms work the same way.
        if (arg == "--headless") {
            out.mode = RunMode::Headless;
        } else if (arg == "--offscreen") {
            out.mode = RunMode::Offscreen;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--trace-effects") {
            out.traceEffects = true;
        } else if (arg == "--inspect") {
            out.inspect = true;
        } else if (arg == "--watch") {
            out.watch = WatchMode::Restart;
        } else if (arg == "--watch=replay") {
            // Matched as a whole word. No other option takes its value after an equals sign, so
            // --seed=5 is an unknown option.
            out.watch = WatchMode::Replay;
        } else if (arg == "--help" || arg == "-h") {
            // The walk goes on, so a bad argument after --help still makes the parse fail.
            out.help = true;
        } else if (arg.starts_with("--")) {
            // Asked before looking for a value, so a misspelt option at the end of the line is
            // called unknown, not short of a value.
            if (!TakesValue(arg)) {
                error = "unknown option " + app::QuoteForMessage(arg);
                return false;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // The next argument is the value whatever it looks like, so --seconds -1 gets the
            // message about the range. The increment keeps the loop from reading it again as an
            // option.
            if (!TakeValue(out, arg, argv[++i], error))
                return false;
        } else {
            error = "unexpected argument " + app::QuoteForMessage(arg);
            return false;
        }
    }
    // Either option may come first, hence the check after the loop.
    if (out.levelGiven && !out.scene.empty())
        return error =
                   "--level plays a level of the level list; --scene plays one scene file "
                   "instead, give one of them",
               false;
    // Checked last because the order is free: --frame-jitter 0.02 typed before --frame-dt 0.05
    // would otherwise be held against the default 1/60 and give a shortest frame below zero.
    return CheckFrameTiming(out.frameDt, out.frameJitter, error);
}

// Returns a string literal, so the caller frees nothing. The text is kept by hand: a new option,
// or a changed default shown in brackets, needs its line edited here.
const char* AppUsage() {
    return "usage: nailrush [options]\n"
           "  --headless              run without drawing\n"
           "  --offscreen             draw without a display (SDL offscreen driver, EGL)\n"
           "  --seconds N             stop after N seconds of run time\n"
           "  --frame-dt S            fixed frame delta of headless/offscreen runs (1/60)\n"
           "  --frame-jitter S        vary each such delta by up to S seconds, from the seed\n"
           "  --seed N                seed the random numbers\n"
           "  --assets DIR            the assets folder\n"
           "  --scene FILE            play this scene file instead of the level\n"
           "  --level N               play level N of assets/levels/levels.json (1)\n"
           "  --size WxH              the window's or offscreen surface's size (540x960)\n"
           "  --screenshot T:FILE     write a PNG of the frame at T seconds (repeatable)\n"
           "  --input FILE            scripted pointer input ('T down|move|up|cancel X Y' lines)\n"
           "  --record FILE           write this run's pointer input in the --input format\n"
           "  --trace FILE            JSON line per game event and log line\n"
           "  --trace-effects         ... and per look the game never reads (a camera shake)\n"
           "  --stats FILE            CSV line a minute: objects, memory, frame time\n"
           "  --progress FILE         start from and keep the progress (level, coins, looks) here\n"
           "  --autoplay              let the built-in player play\n"
           "  --inspect               show the tuning panels (F1 shows and hides them)\n"
           "  --watch                 restart the level when a saved asset file loads\n"
           "  --watch=replay          ... and replay the input so far to the same moment\n";
}

}  // namespace app
