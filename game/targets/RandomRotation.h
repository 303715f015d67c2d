#pragma once
// Gives its object a random local rotation when the scene begins, weighted per axis.
#include "engine/core/Core.h"

namespace game {

class RandomRotation : public engine::Component {
    ENGINE_COMPONENT(RandomRotation)
public:
    void Describe(engine::FieldVisitor& v) override { v("_direction", _direction); }
    void Start() override;

private:
    engine::Vec3 _direction;
};

}  // namespace game
