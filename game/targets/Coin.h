#pragma once
// A coin on the track: any strike collects it, whatever the force, and it is gone.
// `_collectEvent` is the scene's say in how the collection looks and sounds (a pop, a ding); it
// runs before the coin is counted, while the coin still stands where it was struck.
#include "engine/core/Core.h"
#include "game/core/Hittable.h"

namespace game {

class Coin : public Hittable {
    ENGINE_COMPONENT(Coin)
public:
    void Describe(engine::FieldVisitor& v) override {
        Hittable::Describe(v);
        v("_collectEvent", _collectEvent);
    }
    // No announcement: no score and no word, only the coin total and the icon's flight.
    void ApplyHammerHit(float hammerForce) override;

private:
    engine::ActionList _collectEvent;
};

}  // namespace game
