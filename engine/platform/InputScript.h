#pragma once
// Scripted pointer input: one action a line, `T down X Y`, `T move X Y` or `T up X Y`, where T is
// seconds of run time and X Y are logical screen pixels (origin bottom-left); `#` starts a
// comment. A recorded run starts with the comment `# seed N` so a replay can draw the same
// random numbers. Each action applies in the first frame whose run time is at or after T.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

struct ScriptedPointer {
    double time = 0;
    PointerEvent event;
};

struct InputScript {
    std::vector<ScriptedPointer> actions;  // in file order
    std::optional<uint64_t> seed;          // from a `# seed N` comment
};

// False with "line N: ..." in error for the first line that is not an action.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);
// One line of the script format, without the newline.
std::string FormatInputLine(const ScriptedPointer& action);

// Feeds a script to the engine's input, frame by frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptedPointer> actions);
    // The actions due at this run time, in order; each is handed out once.
    std::vector<PointerEvent> Due(double runTime);
    bool Finished() const { return _next >= _actions.size(); }

private:
    std::vector<ScriptedPointer> _actions;
    size_t _next = 0;
};

}  // namespace engine
