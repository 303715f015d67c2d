#pragma once
// A coin on the track: any strike collects it, whatever the force, and it is gone.
#include "engine/core/Core.h"
#include "game/hammer/Hittable.h"

namespace game {

class Coin : public Hittable {
    ENGINE_COMPONENT(Coin)
public:
    // No announcement: no score and no word, only the coin total and the icon's flight.
    void ApplyHammerHit(float hammerForce) override;
};

}  // namespace game
