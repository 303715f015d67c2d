/*
 * Runs the action list set in the scene data on every strike; the force is ignored, so the
 * lightest touch counts.
 */
#include "game/targets/OnHittableEvent.h"

namespace game {

void OnHittableEvent::Describe(engine::FieldVisitor& v) {
    Hittable::Describe(v);
    v("_onTriggerEnter", _onTriggerEnter);
}

void OnHittableEvent::ApplyHammerHit(float /*hammerForce*/) {
    _onTriggerEnter.Invoke();
}

}  // namespace game
