#pragma once
// Turns its object about its own axes by a fixed amount every frame. The amount is per frame,
// not per second, so it turns faster at a higher frame rate.
#include <optional>

#include "engine/core/Core.h"

namespace game {

class Rotation : public engine::Component {
    ENGINE_COMPONENT(Rotation)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Update() override;

private:
    engine::Vec3 _direction;
    float _speed = 0;                      // degrees per frame
    engine::Quat _turn;                    // Quat::Euler of *_turnFor
    std::optional<engine::Vec3> _turnFor;  // the turn per frame _turn was made for
};

}  // namespace game
