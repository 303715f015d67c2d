/*
 * Refuses a strike by throwing whatever the force, before anything is invoked or reported.
 */
#include "game/targets/HittableGroup.h"

#include <stdexcept>

namespace game {

void HittableGroup::ApplyHammerHit(float /*hammerForce*/) {
    throw std::logic_error("HittableGroup.ApplyHammerHit is not implemented");
}

}  // namespace game
