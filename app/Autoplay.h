#pragma once
// The built-in player (--autoplay). Once per frame, before the engine ticks, it may queue
// pointer events as a finger would; the app records them like any other input. The playing
// itself is game::AutoPlayer's, which tests drive the same way.
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "game/autoplay/AutoPlayer.h"

namespace engine {
class Engine;
}

namespace app {

// Whether this run was started with --autoplay (set once by the app before the first frame).
bool AutoplayRequested();
void SetAutoplayRequested(bool on);

class Autoplay {
public:
    // The same seed makes the same choices for the same run.
    explicit Autoplay(uint64_t seed) : _player(seed) {}
    virtual ~Autoplay() = default;

    // runTime: seconds of run time at the start of the coming frame.
    virtual void BeforeTick(engine::Engine& engine, double runTime,
                            std::vector<engine::PointerEvent>& queue);

private:
    game::AutoPlayer _player;
};

}  // namespace app
