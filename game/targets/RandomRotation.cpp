/*
 * Multiplies a random unit vector per axis by _direction and then by one whole angle from 0 to
 * 359, so an axis weighted 0 gets angle 0.
 */
#include "game/targets/RandomRotation.h"

using namespace engine;

namespace game {

void RandomRotation::Start() {
    Random& random = *_random;
    Vec3 u = random.OnUnitSphere();
    float r = static_cast<float>(random.Range(0, 360));
    transform().SetLocalEulerAngles(Scale(u, _direction) * r);
}

}  // namespace game
