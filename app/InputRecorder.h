#pragma once
// Writes the pointer input of a run (--record) in the --input format, so it can be replayed.
// The file starts with the header a replay needs (seed, frame delta, jitter); a run in real time
// writes each frame's delta instead, after the frame's actions. Each line is written to the
// file as it happens, so a recording outlives a crash of the run it records.
#include <cstdint>
#include <string>

#include "engine/core/Input.h"
#include "engine/storage/LineFile.h"

namespace app {

class InputRecorder {
public:
    // header: FormatScriptHeader's text. False with the reason when the file cannot be written.
    bool Open(const std::string& path, const std::string& header, std::string& error);
    bool IsOpen() const { return _file.IsOpen() && !_stopped; }
    // Nothing more is written: what the file holds so far replays as it is.
    void Stop() { _stopped = true; }
    // False with the reason when the line cannot be written; the file then ends with the last
    // line that could. A timed event is written with its milliseconds before frameEnd (the end
    // of its frame on the clock of its time).
    bool Record(double runTime, const engine::PointerEvent& event, double frameEnd,
                std::string& error);
    // A `# dt S` line: the delta of the frame whose actions came last.
    bool RecordDelta(float delta, std::string& error);
    // A `# digest FRAME HEX` line: the state a replay has to reach at the end of that frame.
    bool RecordDigest(int64_t frame, uint64_t digest, std::string& error);

private:
    engine::LineFile _file;
    bool _stopped = false;
};

}  // namespace app
