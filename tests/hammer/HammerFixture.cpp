/*
 * Builds a small scene in which a strike can be followed from press to judgement, and writes what
 * happens to one list of strings. The constructor sets every field before the first tick, lets the
 * scene begin, and only then hooks up the listeners, so hammer events from that first tick are not
 * in the list. The nail writes to the same list, which puts its own entries in order among the
 * hammer's.
 */
#include "HammerFixture.h"

using namespace engine;

namespace hammer_test {

HammerWorld::HammerWorld(const Setup& s) {
    w.Build([&] {
        level = w.Create("Level")->AddComponent<game::LevelManager>();
        GameObject* h = w.Create("Hammer");
        hammer = h->AddComponent<game::Hammer>();
        SetField(*hammer, "_maxForceTime", s.maxForceTime);
        SetField(*hammer, "_forceResetTime", s.forceResetTime);
        SetField(*hammer, "_debugHammerForce", s.debugForce);
        animator = h->AddComponent<game::HammerAnimator>();
        SetField(*animator, "_beatDuration", s.beatDuration);
        SetField(*animator, "_backDuration", s.backDuration);
        SetField(*animator, "_beatCurve", s.beatCurve);
        // With the default setup, one 0.25 s frame of charge lifts the hammer to y = 0.25, and a
        // strike of two frames passes (0.25 - 2) / 2 = -0.875 on its way to -2.
        SetField(*animator, "_targetPos", Vec3{0, -2, 0});
        SetField(*animator, "_targetRot", Vec3{90, 0, 0});
        SetField(*animator, "_maxChargePosition", Vec3{0, 1, 0});
        SetField(*animator, "_maxChargeRotate", Vec3{-40, 0, 0});
        GameObject* n = w.Create("Nail");
        nail = n->AddComponent<TestNail>();
        // The nail and the listeners keep pointers into this object, so it must stay at the same
        // address while the scene runs.
        nail->trace = &events;
        SetField(*nail, "_score", 5);
        nailCollider = n->AddComponent<TestCollider>();
    });
    w.Tick();  // scene begins: subscriptions made, control on
    Record();
}

std::string HammerWorld::Name(Transform* t) const {
    // An event may carry no object; it is then logged as "null" instead of being dereferenced.
    return t ? t->gameObject().name : "null";
}

std::string HammerWorld::Name(game::Hittable* h) const {
    return h ? h->gameObject().name : "null";
}

// Meant to run once: a second call would add a second set of listeners and log each event twice.
void HammerWorld::Record() {
    using game::Hammer;
    auto plain = [this](game::Sink<Hammer::OnHammerHit>& e, std::string name) {
        // The name is captured by value because the parameter is gone by the time the event fires.
        e.Add([this, name] { events.push_back(name); });
    };
    auto force = [this](game::Sink<game::Signal<float>>& e, std::string name) {
        e.Add([this, name](float f) { events.push_back(name + "(" + Num(f) + ")"); });
    };
    auto object = [this](game::Sink<Hammer::OnHammerHitObject>& e, std::string name) {
        e.Add([this, name](Transform* t) { events.push_back(name + "(" + Name(t) + ")"); });
    };
    auto target = [this](game::Sink<Hammer::OnHammerHitTarget>& e, std::string name) {
        e.Add([this, name](game::Hittable* h) { events.push_back(name + "(" + Name(h) + ")"); });
    };
    force(hammer->OnHammerHitForceEvent, "HitForce");
    plain(hammer->OnHammerDefaultHitEvent, "DefaultHit");
    plain(hammer->OnHammerStartChargingEvent, "StartCharging");
    plain(hammer->OnHammerChargeCancelledEvent, "ChargeCancelled");
    plain(hammer->OnHammerMissedHitEvent, "Missed");
    plain(hammer->OnHammerHitFullyEvent, "HitFully");
    object(hammer->OnHammerHitObjectSucessEvent, "Sucess");
    object(hammer->OnHammerHitObjectFailEvent, "Fail");
    object(hammer->OnHammerHitObjectSafeEvent, "Safe");
    force(hammer->OnHammerChargingEvent, "Charging");
    force(hammer->OnHammerFinalHitChargingEvent, "FinalHitCharging");
    target(hammer->OnHammerGoodHitHittableEvent, "GoodHit");
    target(hammer->OnHammerBadHitHittableEvent, "BadHit");
    target(hammer->OnHammerSafeHitHittableEvent, "SafeHit");
    target(hammer->OnHammerDefaultHitHittableEvent, "DefaultHitHittable");
}

}  // namespace hammer_test
