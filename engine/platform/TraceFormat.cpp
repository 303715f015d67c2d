/*
 * Builds trace records as single-line JSON objects by joining strings. Both line builders start
 * from the same head, which leaves its object open, then append their own fields and the closing
 * brace. Owner, name and text go through the quoting function, which escapes what JSON does not
 * allow inside a string.
 */
#include "engine/platform/TraceFormat.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string Number(double v) {
    // JSON has no NaN or infinity, so those become null.
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string Head(const TraceStamp& at, const char* kind) {
    return "{\"frame\":" + std::to_string(at.frame) + ",\"time\":" + Number(at.time) +
           ",\"real\":" + Number(at.real) + ",\"kind\":\"" + kind + "\"";
}

}  // namespace

std::string TraceJsonQuote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // Compared unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // pass for control codes.
        auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string TraceEventLine(const TraceStamp& at, const std::string& owner, const std::string& name,
                           const std::vector<std::string>& args) {
    std::string line = Head(at, "event") + ",\"owner\":" + TraceJsonQuote(owner) +
                       ",\"name\":" + TraceJsonQuote(name) + ",\"args\":[";
    // The arguments go in as they are, so each must already be JSON text, with strings quoted by
    // the caller.
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? "," : "") + args[i];
    return line + "]}";
}

std::string TraceLogLine(const TraceStamp& at, LogLevel level, const std::string& text) {
    return Head(at, "log") + ",\"level\":" + TraceJsonQuote(LogLevelName(level)) +
           ",\"text\":" + TraceJsonQuote(text) + "}";
}

}  // namespace engine
