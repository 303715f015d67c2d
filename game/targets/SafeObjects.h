#pragma once
// Something that should not be struck: every strike is reported as a safe hit (a bad word),
// and the object stays, ready to be struck again.
#include "engine/core/Core.h"
#include "game/hammer/Hittable.h"

namespace game {

class SafeObjects : public Hittable {
    ENGINE_COMPONENT(SafeObjects)
public:
    void ApplyHammerHit(float hammerForce) override;
};

}  // namespace game
