#include "game/targets/Rotation.h"

using namespace engine;

namespace game {

void Rotation::Describe(FieldVisitor& v) {
    v("_direction", _direction);
    v("_speed", _speed);
}

void Rotation::Update() {
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * Quat::Euler(_direction * _speed));
}

}  // namespace game
