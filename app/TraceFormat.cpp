/*
 * Builds the JSON text of each kind of trace line. Every line starts with Head, which writes the
 * stamp and the kind and leaves the object open; the caller adds its own fields and the closing
 * brace. No newline is added here.
 */
#include "app/TraceFormat.h"

#include <cmath>
#include <cstdio>

#include "game/core/EventTrace.h"

namespace app {

namespace {

std::string Number(double v) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    // Nine significant digits without trailing zeros: 1234.56789012 gives 1234.56789, and 1.0
    // gives 1.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string Head(const TraceStamp& at, const char* kind) {
    return "{\"frame\":" + std::to_string(at.frame) + ",\"time\":" + Number(at.time) +
           ",\"real\":" + Number(at.real) + ",\"kind\":\"" + kind + "\"";
}

}  // namespace

std::string TraceEventLine(const TraceStamp& at, const std::string& owner, const std::string& name,
                           const std::vector<std::string>& args) {
    std::string line = Head(at, "event") + ",\"owner\":" + game::TraceJsonString(owner) +
                       ",\"name\":" + game::TraceJsonString(name) + ",\"args\":[";
    // Joined as they are, since quoting them again would turn numbers into strings: 0.5 and true
    // give [0.5,true], and no arguments give [].
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? "," : "") + args[i];
    return line + "]}";
}

std::string TraceLogLine(const TraceStamp& at, engine::LogLevel level, const std::string& text) {
    return Head(at, "log") + ",\"level\":" + game::TraceJsonString(engine::LogLevelName(level)) +
           ",\"text\":" + game::TraceJsonString(text) + "}";
}

std::string TraceDigestLine(const TraceStamp& at, const std::string& hash) {
    return Head(at, "digest") + ",\"hash\":" + game::TraceJsonString(hash) + "}";
}

std::string TraceLevelLine(const TraceStamp& at, int number) {
    return Head(at, "level") + ",\"number\":" + std::to_string(number) + "}";
}

}  // namespace app
