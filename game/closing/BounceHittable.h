#pragma once
// One spring of part two. A blow squeezes its coil; at the end of the squeeze the hammer is
// asked to jump on to the next slot, and the jump costs this spring's price (its Score).
#include "engine/core/Core.h"
#include "engine/scene3d/TextMesh.h"
#include "game/core/Hittable.h"

namespace game {

class BounceHittable : public Hittable {
    ENGINE_COMPONENT(BounceHittable)
public:
    void Describe(engine::FieldVisitor& v) override;

    void SetScore(int scoreAmount);
    // The force does not matter: any blow squeezes the spring.
    void ApplyHammerHit(float hammerForce) override;

private:
    engine::Handle<engine::Transform> _toScrew;
    float _duration = 0.2f;  // seconds
    engine::Curve _springCurve;
    engine::Handle<engine::TextMesh> _amountScore;
};

}  // namespace game
