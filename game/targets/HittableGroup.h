#pragma once
// A group of targets struck as one. Its reaction was never designed: every strike throws, so
// the hammer does not count the contact as a hit.
#include "engine/core/Core.h"
#include "game/core/Hittable.h"

namespace game {

class HittableGroup : public Hittable {
    ENGINE_COMPONENT(HittableGroup)
public:
    // Throws std::logic_error.
    void ApplyHammerHit(float hammerForce) override;
};

}  // namespace game
