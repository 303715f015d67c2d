#include "game/targets/SafeObjects.h"

#include "game/hammer/Hammer.h"

namespace game {

void SafeObjects::ApplyHammerHit(float /*hammerForce*/) {
    _hitEvent.Invoke();
    if (Hammer* hammer = Hammer::main.Get())
        hammer->SafeHit(&transform(), this);
}

}  // namespace game
