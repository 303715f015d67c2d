/*
 * Turns events, log lines, digests and level loads into stamped trace lines. All of them pass
 * through Write, which hands the line to the tap first and then to the file, or to memory when
 * there is neither file nor tap.
 */
#include "app/TraceWriter.h"

#include "app/StateDigest.h"
#include "app/TraceFormat.h"
#include "engine/core/Engine.h"

namespace app {

namespace {
app::TraceStamp StampOf(engine::Engine& e) {
    // The order must match the fields of TraceStamp.
    return {e.time().frame, e.time().scaledTime, e.time().realTime};
}
}  // namespace

TraceWriter::TraceWriter(engine::Engine& engine, engine::LineFile* file)
    : _engine(engine), _file(file) {
    _previous = game::EventTrace::Active();
    game::EventTrace::SetActive(this);
    _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
        engine::Log::WriteToStderr(level, text);
        OnLog(level, text);
    });
}

TraceWriter::~TraceWriter() {
    // The sink captures `this`, so it must go before the writer does.
    engine::Log::RemoveSink(_sink);
    // Puts the earlier trace back only if no other has taken over since.
    if (game::EventTrace::Active() == this)
        game::EventTrace::SetActive(_previous);
}

void TraceWriter::OnEvent(const char* owner, const char* name,
                          const std::vector<std::string>& args) {
    Write(app::TraceEventLine(StampOf(_engine), owner, name, args), owner, name);
}

void TraceWriter::OnLog(engine::LogLevel level, const std::string& text) {
    Write(app::TraceLogLine(StampOf(_engine), level, text), "log", engine::LogLevelName(level));
}

void TraceWriter::OnDigest(uint64_t digest) {
    Write(app::TraceDigestLine(StampOf(_engine), FormatDigest(digest)));
}

void TraceWriter::OnLevel(int number) {
    Write(app::TraceLevelLine(StampOf(_engine), number));
}

void TraceWriter::Write(const std::string& line, const char* owner, const char* name) {
    // The tap comes before the file checks, so it still gets lines after a write has failed.
    // Digest and level lines reach it with an empty owner and name.
    if (_tap)
        _tap(owner, name, line);
    if (!_file) {
        if (!_tap)
            _lines.push_back(line);
        return;
    }
    // The first error is kept, and nothing more is written after it.
    if (Failed())
        return;
    std::string error;
    if (!_file->Write(line + "\n", error))
        _error = error;
}

}  // namespace app
