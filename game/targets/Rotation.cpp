#include "game/targets/Rotation.h"

using namespace engine;

namespace game {

void Rotation::Describe(FieldVisitor& v) {
    v("_direction", _direction);
    v("_speed", _speed);
}

void Rotation::Update() {
    // The turn per frame is worked out again only when the fields change.
    const Vec3 perFrame = _direction * _speed;
    if (!_turnFor || !(*_turnFor == perFrame)) {
        _turn = Quat::Euler(perFrame);
        _turnFor = perFrame;
    }
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * _turn);
}

}  // namespace game
