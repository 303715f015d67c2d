/*
 * Holds the process-wide autoplay flag and appends the player's pointer events for a frame to the
 * caller's queue, keeping earlier entries.
 */
#include "app/Autoplay.h"

namespace app {

namespace {
bool requested = false;
}

bool AutoplayRequested() {
    return requested;
}

void SetAutoplayRequested(bool on) {
    requested = on;
}

void Autoplay::BeforeTick(engine::Engine& engine, double,
                          std::vector<engine::PointerEvent>& queue) {
    for (const engine::PointerEvent& e : _player.Step(engine))
        queue.push_back(e);
}

}  // namespace app
