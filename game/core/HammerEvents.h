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

    Sink<OnHammerForceHit> OnHammerHitForceEvent{_onHammerHitForceEvent};
    Sink<OnHammerHit> OnHammerDefaultHitEvent{_onHammerDefaultHitEvent};
    Sink<OnHammerHit> OnHammerStartChargingEvent{_onHammerStartChargingEvent};
    Sink<OnHammerHit> OnHammerChargeCancelledEvent{_onHammerChargeCancelledEvent};
    Sink<OnHammerHit> OnHammerMissedHitEvent{_onHammerMissedHitEvent};
    Sink<OnHammerHit> OnHammerHitFullyEvent{_onHammerHitFullyEvent};
    Sink<OnHammerHitObject> OnHammerHitObjectSucessEvent{_onHammerHitObjectSucessEvent};
    Sink<OnHammerHitObject> OnHammerHitObjectFailEvent{_onHammerHitObjectFailEvent};
    Sink<OnHammerHitObject> OnHammerHitObjectSafeEvent{_onHammerHitObjectSafeEvent};
    Sink<OnHammerCharging> OnHammerChargingEvent{_onHammerChargingEvent};
    Sink<OnHammerCharging> OnHammerFinalHitChargingEvent{_onHammerFinalHitChargingEvent};
    Sink<OnHammerHitTarget> OnHammerGoodHitHittableEvent{_onHammerGoodHitHittableEvent};
    Sink<OnHammerHitTarget> OnHammerBadHitHittableEvent{_onHammerBadHitHittableEvent};
    Sink<OnHammerHitTarget> OnHammerSafeHitHittableEvent{_onHammerSafeHitHittableEvent};
    Sink<OnHammerHitTarget> OnHammerDefaultHitHittableEvent{_onHammerDefaultHitHittableEvent};

    // A hittable's verdict on the blow it was handed, announced before ApplyHammerHit returns:
    // the object's own event first, then the hittable's, then the one every verdict raises.
    void GoodHit(engine::Transform* transform, Hittable* hittable);
    void FailedHit(engine::Transform* transform, Hittable* hittable);
    void SafeHit(engine::Transform* transform, Hittable* hittable);

protected:
    // Raised by the hammer only; the sinks above let others connect.

    OnHammerForceHit _onHammerHitForceEvent{"Hammer", "OnHammerHitForceEvent"};
    OnHammerHit _onHammerDefaultHitEvent{"Hammer", "OnHammerDefaultHitEvent"};
    OnHammerHit _onHammerStartChargingEvent{"Hammer", "OnHammerStartChargingEvent"};
    OnHammerHit _onHammerChargeCancelledEvent{"Hammer", "OnHammerChargeCancelledEvent"};
    OnHammerHit _onHammerMissedHitEvent{"Hammer", "OnHammerMissedHitEvent"};
    OnHammerHit _onHammerHitFullyEvent{"Hammer", "OnHammerHitFullyEvent"};
    OnHammerHitObject _onHammerHitObjectSucessEvent{"Hammer", "OnHammerHitObjectSucessEvent"};
    OnHammerHitObject _onHammerHitObjectFailEvent{"Hammer", "OnHammerHitObjectFailEvent"};
    OnHammerHitObject _onHammerHitObjectSafeEvent{"Hammer", "OnHammerHitObjectSafeEvent"};
    OnHammerCharging _onHammerChargingEvent{"Hammer", "OnHammerChargingEvent"};
    OnHammerCharging _onHammerFinalHitChargingEvent{"Hammer", "OnHammerFinalHitChargingEvent"};
    OnHammerHitTarget _onHammerGoodHitHittableEvent{"Hammer", "OnHammerGoodHitHittableEvent"};
    OnHammerHitTarget _onHammerBadHitHittableEvent{"Hammer", "OnHammerBadHitHittableEvent"};
    OnHammerHitTarget _onHammerSafeHitHittableEvent{"Hammer", "OnHammerSafeHitHittableEvent"};
    OnHammerHitTarget _onHammerDefaultHitHittableEvent{"Hammer", "OnHammerDefaultHitHittableEvent"};
};

}  // namespace game
