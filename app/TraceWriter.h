#pragma once
// Writes the trace of a run (--trace): every game event raised and every log line, one JSON
// object per line, stamped with the engine's frame and clocks. While it lives it is the active
// event trace and a log sink; log lines still reach stderr as they would without a trace.
// Each line goes to the file as it is made. The first write that fails stops the writing; the
// app asks Failed() after each frame and ends the run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/LineFile.h"
#include "game/core/EventTrace.h"

namespace engine {
class Engine;
}

namespace app {

class TraceWriter : public game::EventTrace {
public:
    // Null file: the writer formats into Lines() only (tests).
    TraceWriter(engine::Engine& engine, engine::LineFile* file);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override;
    void OnLog(engine::LogLevel level, const std::string& text);
    void OnDigest(uint64_t digest);
    void OnLevel(int number);

    // Also hands each line, with its owner and name ("log" and the level for a log line), to
    // `tap` (the tuning panels' trace panel). A tapped writer without a file keeps no Lines().
    using Tap = std::function<void(const std::string& owner, const std::string& name,
                                   const std::string& line)>;
    void SetTap(Tap tap) { _tap = std::move(tap); }

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Failed() const { return !_error.empty(); }
    // Why the file could not be written, with the system's reason.
    const std::string& Error() const { return _error; }

private:
    void Write(const std::string& line, const char* owner = "", const char* name = "");

    engine::Engine& _engine;
    engine::LineFile* _file;
    std::vector<std::string> _lines;
    std::string _error;
    int _sink = -1;
    game::EventTrace* _previous = nullptr;
    Tap _tap;
};

}  // namespace app
