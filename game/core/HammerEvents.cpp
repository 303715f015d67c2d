/*
 * Turns each verdict on a blow into three signals: the first carries the struck transform, the
 * other two the hittable.
 */
#include "game/core/HammerEvents.h"

#include "game/core/Hittable.h"

namespace game {

void HammerEvents::GoodHit(engine::Transform* transform, Hittable* hittable) {
    _onHammerHitObjectSucessEvent.Raise(transform);
    _onHammerGoodHitHittableEvent.Raise(hittable);
    _onHammerDefaultHitHittableEvent.Raise(hittable);
}

// Shares only its last signal with the other verdicts, so a listener that wants every judged blow
// connects there once.
void HammerEvents::FailedHit(engine::Transform* transform, Hittable* hittable) {
    _onHammerHitObjectFailEvent.Raise(transform);
    _onHammerBadHitHittableEvent.Raise(hittable);
    _onHammerDefaultHitHittableEvent.Raise(hittable);
}

void HammerEvents::SafeHit(engine::Transform* transform, Hittable* hittable) {
    _onHammerHitObjectSafeEvent.Raise(transform);
    _onHammerSafeHitHittableEvent.Raise(hittable);
    _onHammerDefaultHitHittableEvent.Raise(hittable);
}

}  // namespace game
