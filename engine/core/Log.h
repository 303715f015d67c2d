#pragma once
// The log: three levels, pluggable sinks. With no sink installed lines go to stderr with their
// level. Lines the game defines are passed through exactly as written.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink. While any sink is installed, stderr gets nothing unless
    // the stderr sink is added too.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void WriteToStderr(LogLevel level, const std::string& text);
};

// Captures every line written while it lives; tests use it to check log output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    int Count(LogLevel level) const;
    int Count(const std::string& text) const;
    bool Contains(const std::string& fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sink;
};

}  // namespace engine
