#pragma once
// The built-in player (--autoplay). Once per frame, before the engine ticks, it may queue
// pointer events as a finger would; the app records them like any other input. It reads the
// scene through the engine and keeps only handles across frames.
#include <vector>

#include "engine/core/Input.h"

namespace engine {
class Engine;
}

namespace app {

// Whether this run was started with --autoplay (set once by the app before the first frame).
bool AutoplayRequested();
void SetAutoplayRequested(bool on);

class Autoplay {
public:
    Autoplay() = default;
    virtual ~Autoplay() = default;

    // runTime: seconds of run time at the start of the coming frame.
    virtual void BeforeTick(engine::Engine& engine, double runTime,
                            std::vector<engine::PointerEvent>& queue);
};

}  // namespace app
