#pragma once
// Holds the camera still in part one, follows the target smoothly from part two on, backs off
// as the bounces are used up, closes in to one unit when part two ends and lets go at the final
// hit, when the coin chase takes the camera over. Writes the world position, each physics step.
#include "engine/core/Core.h"

namespace game {

class CameraFollower : public engine::Component {
    ENGINE_COMPONENT(CameraFollower)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;
    void FixedUpdate() override;

    float Distance() const { return _distance; }
    bool Focus() const { return _focus; }

private:
    void OnSecondPartEnded();
    void OnFirstPartEnded();
    void OnBounced(float t);
    void OnFinalHit(float t);

    engine::Handle<engine::Transform> _target;
    float _speed = 5;
    float _distance = 0;
    float _maxDistance = 5;
    engine::Vec3 _offsetAdd;
    engine::Vec3 _offset;
    engine::Vec3 _normal;
    bool _focus = false;
};

}  // namespace game
