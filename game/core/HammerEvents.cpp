#include "game/core/HammerEvents.h"

#include "game/core/Hittable.h"

namespace game {

void HammerEvents::GoodHit(engine::Transform* transform, Hittable* hittable) {
    OnHammerHitObjectSucessEvent.Raise(transform);
    OnHammerGoodHitHittableEvent.Raise(hittable);
    OnHammerDefaultHitHittableEvent.Raise(hittable);
}

void HammerEvents::FailedHit(engine::Transform* transform, Hittable* hittable) {
    OnHammerHitObjectFailEvent.Raise(transform);
    OnHammerBadHitHittableEvent.Raise(hittable);
    OnHammerDefaultHitHittableEvent.Raise(hittable);
}

void HammerEvents::SafeHit(engine::Transform* transform, Hittable* hittable) {
    OnHammerHitObjectSafeEvent.Raise(transform);
    OnHammerSafeHitHittableEvent.Raise(hittable);
    OnHammerDefaultHitHittableEvent.Raise(hittable);
}

}  // namespace game
