#pragma once
// Scripted pointer input: one action a line, `T down X Y`, `T move X Y` or `T up X Y`, where T is
// seconds of run time and X Y are logical screen pixels (origin bottom-left); `#` starts a
// comment. A touch the device timed (a real-time run's) has a fifth field, `T down X Y MS`: it
// happened MS whole milliseconds (0 to 1000) before the end of the frame that took it, which is
// what its hold is measured by. A recorded run starts with header comments that a replay needs to
// play the same game: `# seed N` (the random numbers), `# frame-dt S` (the fixed frame delta, in
// seconds) and, when the deltas varied, `# frame-jitter S`. Header comments count only before the
// first action and their values are checked like the command line's. After them, a recording has a
// `# digest FRAME HEX` line every so many frames (StateDigest.h): what the game's state was at
// the end of that frame, which a replay must reach too. Digest lines may come anywhere, in
// rising frame order. A run in real time also writes each frame's delta, `# dt S`, one line a
// frame in frame order wherever they stand: a replay steps by them, and by the frame delta it
// is given once they run out. Other comments are free text, but one whose first word is a header
// key in another case or spelling (`# SEED 7`, `# frame_dt`) is an error naming the key meant, not
// a comment that silently leaves the seed at its default. Each action applies in the first frame
// whose run time is at or after T.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace app {

struct ScriptedPointer {
    double time = 0;
    engine::PointerEvent event;  // untimed; a timed touch says when in msBeforeFrameEnd
    std::optional<int> msBeforeFrameEnd;
};

struct RecordedDigest {
    int64_t frame = 0;
    uint64_t digest = 0;
};

struct InputScript {
    std::vector<ScriptedPointer> actions;  // in file order
    std::optional<uint64_t> seed;          // from a `# seed N` comment
    std::optional<double> frameDt;         // from `# frame-dt S`; its range is the caller's
    std::optional<double> frameJitter;     // from `# frame-jitter S`
    std::vector<RecordedDigest> digests;   // from `# digest FRAME HEX`, frames rising
    std::vector<float> frameDeltas;        // from `# dt S`, in frame order
};

// False with "line N: ..." in error for the first line that is neither an action nor a
// well-formed header comment.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);
// The header of a recording. frameDt is absent for a run whose frames took real time; a jitter
// of 0 is left out.
std::string FormatScriptHeader(uint64_t seed, std::optional<float> frameDt, float frameJitter);

// A seed as the command line and script headers take it: decimal digits only, 0 to 2^64 - 1.
bool ParseSeed(std::string_view text, uint64_t& seed);
// A finite decimal number, nothing before or after it.
bool ParseFiniteNumber(std::string_view text, double& value);
// `text` in single quotes as a message may show it: bytes a terminal would act on or that are no
// plain ASCII written as \xNN, and anything past `maxBytes` cut off with "...".
std::string QuoteForMessage(std::string_view text, size_t maxBytes = 60);
// One line of the script format, without the newline.
std::string FormatInputLine(const ScriptedPointer& action);
std::string FormatDigestLine(const RecordedDigest& digest);
// `# dt S`, with the digits that read back as the same float.
std::string FormatDeltaLine(float delta);
// The time a timed touch happened on the clock of a frame that ends at frameEnd (the one
// InputState::SetFrameSpan uses); an untimed one stays untimed.
engine::PointerEvent ResolveTiming(const ScriptedPointer& action, double frameEnd);

// Feeds a script to the engine's input, frame by frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptedPointer> actions);
    // The actions due in the frame that starts at this run time and ends at frameEnd, in
    // order; each is handed out once.
    std::vector<engine::PointerEvent> Due(double runTime, double frameEnd);
    bool Finished() const { return _next >= _actions.size(); }

private:
    std::vector<ScriptedPointer> _actions;
    size_t _next = 0;
};

}  // namespace app
