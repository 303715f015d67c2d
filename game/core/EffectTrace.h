#pragma once
// Looks the player sees but the game never reads (a camera shake) in the trace, only when asked
// (--trace-effects): the game's own trace is the same whatever the player's motion options, and
// a test of those options can still see what was shown.
#include <string>
#include <vector>

#include "game/core/EventTrace.h"

namespace game {

class EffectTrace {
public:
    static bool On() { return _on; }
    static void SetOn(bool on) { _on = on; }
    // One line for a look, as an event of `owner` named `name`, when effects are traced.
    static void Note(const char* owner, const char* name, const std::vector<std::string>& args) {
        if (EventTrace* trace = EventTrace::Active(); _on && trace)
            trace->OnEvent(owner, name, args);
    }

private:
    static inline bool _on = false;
};

}  // namespace game
