#include "game/targets/HittableWithForce.h"

#include "game/core/HammerEvents.h"

using namespace engine;

namespace game {

void HittableWithForce::Describe(FieldVisitor& v) {
    Hittable::Describe(v);
    // A threshold of 1 or more could never be beaten: the charge stops at 1.
    v("_goodForce", _goodForce, Range(0, 0.99f, "a share of the full charge"));
    v("_defaultEvent", _defaultEvent);
    v("_goodBeatEvent", _goodBeatEvent);
    v("_badBeatEvent", _badBeatEvent);
}

void HittableWithForce::ApplyHammerHit(float hammerForce) {
    DefaultHit();
    // Strictly above: a force equal to the threshold fails.
    if (hammerForce > _goodForce)
        GoodHit();
    else
        BadHit();
    _removalPending = true;
}

void HittableWithForce::LateUpdate() {
    // The driven-in nail stays in the scene; only its judgement goes.
    if (_removalPending)
        gameObject().RemoveComponent(*this);
}

void HittableWithForce::GoodHit() {
    _goodBeatEvent.Invoke();
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->GoodHit(&transform(), this);
}

void HittableWithForce::BadHit() {
    _badBeatEvent.Invoke();
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->FailedHit(&transform(), this);
}

void HittableWithForce::DefaultHit() {
    _defaultEvent.Invoke();
}

}  // namespace game
