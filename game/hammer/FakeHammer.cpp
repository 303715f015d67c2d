#include "game/hammer/FakeHammer.h"

#include "game/core/Hittable.h"

using namespace engine;

namespace game {

namespace {
// The strongest blow the hammer can charge.
constexpr float kFullForce = 1.0f;
}  // namespace

void FakeHammer::OnTriggerEnter(Component& otherCollider) {
    // The entering object only, as the hammer itself looks: not its parents or children.
    if (Hittable* hittable = otherCollider.GetComponent<Hittable>())
        hittable->ApplyHammerHit(kFullForce);
}

}  // namespace game
