/*
 * Runs the object's own actions at any force, then reports the strike if a HammerEvents is
 * present.
 */
#include "game/targets/SafeObjects.h"

#include "game/core/HammerEvents.h"

namespace game {

void SafeObjects::ApplyHammerHit(float /*hammerForce*/) {
    _hitEvent.Invoke();
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->SafeHit(&transform(), this);
}

}  // namespace game
