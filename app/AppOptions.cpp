#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

bool ParseDouble(std::string_view s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ParseScreenshot(std::string_view s, Screenshot& out) {
    size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon + 1 >= s.size())
        return false;
    out.path = std::string(s.substr(colon + 1));
    return ParseDouble(s.substr(0, colon), out.time) && out.time >= 0;
}

bool TakesValue(std::string_view name) {
    for (const char* known : {"--seconds", "--frame-dt", "--seed", "--screenshot", "--assets",
                              "--scene", "--input", "--record", "--trace"})
        if (name == known)
            return true;
    return false;
}

// Reads one option that takes a value; false with a message if it is missing or malformed.
bool TakeValue(AppOptions& o, std::string_view name, std::string_view value, std::string& error) {
    double number = 0;
    if (name == "--seconds") {
        if (!ParseDouble(value, number) || number < 0)
            return error = "--seconds wants a number of seconds, got '" + std::string(value) + "'",
                   false;
        o.seconds = number;
    } else if (name == "--frame-dt") {
        if (!ParseDouble(value, number) || number <= 0 || number > 1)
            return error = "--frame-dt wants seconds above 0 and at most 1, got '" +
                           std::string(value) + "'",
                   false;
        o.frameDt = static_cast<float>(number);
    } else if (name == "--seed") {
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (ec != std::errc() || end != value.data() + value.size())
            return error = "--seed wants a whole number, got '" + std::string(value) + "'", false;
        o.seed = seed;
    } else if (name == "--screenshot") {
        Screenshot shot;
        if (!ParseScreenshot(value, shot))
            return error = "--screenshot wants T:FILE.png, got '" + std::string(value) + "'", false;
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
    } else {
        return error = "unknown option '" + std::string(name) + "'", false;
    }
    return true;
}

}  // namespace

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            out.mode = RunMode::Headless;
        } else if (arg == "--offscreen") {
            out.mode = RunMode::Offscreen;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg.starts_with("--")) {
            if (!TakesValue(arg)) {
                error = "unknown option '" + std::string(arg) + "'";
                return false;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            if (!TakeValue(out, arg, argv[++i], error))
                return false;
        } else {
            error = "unexpected argument '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

const char* AppUsage() {
    return "usage: nailrush [options]\n"
           "  --headless              run without drawing\n"
           "  --offscreen             draw without a display (SDL offscreen driver, EGL)\n"
           "  --seconds N             stop after N seconds of run time\n"
           "  --frame-dt S            fixed frame delta of headless/offscreen runs (1/60)\n"
           "  --seed N                seed the random numbers\n"
           "  --assets DIR            the assets folder\n"
           "  --scene FILE            play this scene file instead of the level\n"
           "  --screenshot T:FILE     write a PNG of the frame at T seconds (repeatable)\n"
           "  --input FILE            scripted pointer input ('T down|move|up X Y' lines)\n"
           "  --record FILE           write this run's pointer input in the --input format\n"
           "  --trace FILE            JSON line per game event and log line\n"
           "  --autoplay              let the built-in player play\n";
}

}  // namespace app
