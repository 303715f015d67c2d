#pragma once
// The hammer as the rooms below it see it: its events, the three verdicts a hittable announces
// and the current hammer. Hammer (game/hammer) is the one kind. The targets and the level's
// score subscribe and report here, so none of them includes the hammer; the hammer in turn
// includes them.
#include "engine/core/Core.h"
#include "game/core/Signal.h"

namespace game {

class Hittable;

class HammerEvents : public engine::Component {
    ENGINE_ABSTRACT_COMPONENT(HammerEvents)
public:
    // The current hammer, set when a Hammer is created; Hammer::main is this handle, typed.
    static inline engine::Handle<HammerEvents> main;

    using OnHammerHit = Signal<>;
    using OnHammerForceHit = Signal<float>;
    using OnHammerCharging = Signal<float>;
    using OnHammerHitObject = Signal<engine::Transform*>;
    using OnHammerHitTarget = Signal<Hittable*>;

    OnHammerForceHit OnHammerHitForceEvent{"Hammer", "OnHammerHitForceEvent"};
    OnHammerHit OnHammerDefaultHitEvent{"Hammer", "OnHammerDefaultHitEvent"};
    OnHammerHit OnHammerStartChargingEvent{"Hammer", "OnHammerStartChargingEvent"};
    OnHammerHit OnHammerChargeCancelledEvent{"Hammer", "OnHammerChargeCancelledEvent"};
    OnHammerHit OnHammerMissedHitEvent{"Hammer", "OnHammerMissedHitEvent"};
    OnHammerHit OnHammerHitFullyEvent{"Hammer", "OnHammerHitFullyEvent"};
    OnHammerHitObject OnHammerHitObjectSucessEvent{"Hammer", "OnHammerHitObjectSucessEvent"};
    OnHammerHitObject OnHammerHitObjectFailEvent{"Hammer", "OnHammerHitObjectFailEvent"};
    OnHammerHitObject OnHammerHitObjectSafeEvent{"Hammer", "OnHammerHitObjectSafeEvent"};
    OnHammerCharging OnHammerChargingEvent{"Hammer", "OnHammerChargingEvent"};
    OnHammerCharging OnHammerFinalHitChargingEvent{"Hammer", "OnHammerFinalHitChargingEvent"};
    OnHammerHitTarget OnHammerGoodHitHittableEvent{"Hammer", "OnHammerGoodHitHittableEvent"};
    OnHammerHitTarget OnHammerBadHitHittableEvent{"Hammer", "OnHammerBadHitHittableEvent"};
    OnHammerHitTarget OnHammerSafeHitHittableEvent{"Hammer", "OnHammerSafeHitHittableEvent"};
    OnHammerHitTarget OnHammerDefaultHitHittableEvent{"Hammer", "OnHammerDefaultHitHittableEvent"};

    // A hittable's verdict on the blow it was handed, announced before ApplyHammerHit returns:
    // the object's own event first, then the hittable's, then the one every verdict raises.
    void GoodHit(engine::Transform* transform, Hittable* hittable);
    void FailedHit(engine::Transform* transform, Hittable* hittable);
    void SafeHit(engine::Transform* transform, Hittable* hittable);
};

}  // namespace game
