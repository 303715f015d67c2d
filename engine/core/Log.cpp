#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
// Process-wide on purpose, like stderr behind it: a line may be written before any engine
// exists or after the last one ends (start-up errors, a destructor's warning), and the trace
// and the tests' captures must see those too.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::WriteToStderr(LogLevel level, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        WriteToStderr(level, text);
        return;
    }
    // A sink may add or remove sinks; work on a copy.
    auto copy = sinks;
    for (auto& s : copy)
        s.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](LogLevel level, const std::string& text) {
        _lines.push_back({level, text});
    });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : _lines)
        n += l.level == level;
    return n;
}
int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (auto& l : _lines)
        n += l.text == text;
    return n;
}
bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

}  // namespace engine
