/*
 * Formats events, deltas and digests as script lines for one file. While nothing is open, or after
 * Stop, the record calls write nothing and still return true, so false always means a failed
 * write.
 */
#include "app/InputRecorder.h"

#include <cmath>

#include "app/InputScript.h"

namespace app {

bool InputRecorder::Open(const std::string& path, const std::string& header, std::string& error) {
    return _file.Create(path, error) && _file.Write(header, error);
}

bool InputRecorder::Record(double runTime, const engine::PointerEvent& event, double frameEnd,
                           std::string& error) {
    if (!IsOpen())
        return true;
    ScriptedPointer line{runTime, event, {}};
    // The copy loses its clock time and keeps an age instead: a touch at 1.984 in a frame ending
    // at 2.000 is written as 16.
    line.event.time.reset();
    // Times of touches are whole milliseconds before the frame's end: rounding finds them again.
    if (event.time)
        line.msBeforeFrameEnd = static_cast<int>(std::lround((frameEnd - *event.time) * 1000));
    return _file.Write(app::FormatInputLine(line) + "\n", error);
}

bool InputRecorder::RecordDelta(float delta, std::string& error) {
    if (!IsOpen())
        return true;
    return _file.Write(app::FormatDeltaLine(delta) + "\n", error);
}

bool InputRecorder::RecordDigest(int64_t frame, uint64_t digest, std::string& error) {
    if (!IsOpen())
        return true;
    return _file.Write(app::FormatDigestLine({frame, digest}) + "\n", error);
}

}  // namespace app
