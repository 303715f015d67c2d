#pragma once
// Gives its object a random local rotation when the scene begins, weighted per axis.
#include "engine/core/Core.h"

namespace game {

class RandomRotation : public engine::Component {
    ENGINE_COMPONENT(RandomRotation)
public:
    void Describe(engine::FieldVisitor& v) override { v("_direction", _direction); }
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

private:
    engine::RandomStream _random;
    engine::Vec3 _direction;
};

}  // namespace game
