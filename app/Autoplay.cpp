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

// No player yet: an autoplay run only watches the scene.
void Autoplay::BeforeTick(engine::Engine&, double, std::vector<engine::PointerEvent>&) {}

}  // namespace app
