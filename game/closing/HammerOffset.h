#pragma once
// Carries the hammer from one spring to the next: checks the score can pay the spring's price,
// jumps one step along world z on a height curve, and reports the bounce.
#include "engine/core/Core.h"

namespace game {

class BounceHittable;

class HammerOffset : public engine::Component {
    ENGINE_COMPONENT(HammerOffset)
public:
    static engine::Handle<HammerOffset> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }

    void Animate(BounceHittable& bounceHittable);
    bool Animating() const { return _animating; }

private:
    engine::Curve _jumpAnim;
    float _totalDuration = 0.5f;  // seconds
    engine::Handle<engine::Transform> _targetTransform;
    float _zPos = 1;
    float _yPos = 1;
    bool _animating = false;
};

}  // namespace game
