#include "game/hammer/Hammer.h"

#include <sstream>

#include "engine/physics/PhysicsModule.h"
#include "game/core/Hittable.h"
#include "game/level/LevelManager.h"

namespace game {

using namespace engine;

void Hammer::Describe(FieldVisitor& v) {
    v("_maxForceTime", _maxForceTime, RangeAbove(0, 60, "seconds"));
    v("_forceResetTime", _forceResetTime, Range(0, 60, "seconds"));
    v("_debugHammerForce", _debugHammerForce);
}

void Hammer::Start() {
    InitDebug();
    _canControl = true;
    if (LevelManager* level = LevelManager::main.Get()) {
        // Either panel ends play: nothing behind it may charge or strike.
        level->OnLevelEnd.Add(this, &Hammer::StopControl);
        level->OnLevelLoose.Add(this, &Hammer::StopControl);
    }
}

void Hammer::Update() {
    if (!_canControl)
        return;
    ControlMouseDown();
    CalculateForces();
    ControlMouseUp();
}

void Hammer::OnTriggerEnter(Component& otherCollider) {
    Hittable* hittable = otherCollider.gameObject().GetComponent<Hittable>();
    if (!hittable)
        return;
    // What the head meets on its way back up is no blow: the swing was judged at the bottom.
    if (_swing == Swing::Rising) {
        _passedWhileRising.push_back(&otherCollider.gameObject());
        return;
    }
    // An error from the hittable propagates to the engine, which logs it; the flags stay as
    // they were because the contact was never judged.
    hittable->ApplyHammerHit(StrikeForce());
    _isHitted = true;
    _swingStruck = _swingStruck || _swing == Swing::Down;
}

void Hammer::DefaultHit() {
    if (_swing == Swing::Rising)
        return;  // this swing was judged already
    // The swing may have reached the bottom since the last physics step: what the trigger
    // meets where the hammer is now is struck before a miss is judged, so a frame that ends
    // between steps never reports a miss ahead of the hit.
    if (PhysicsModule* physics = Engine::Get().Find<PhysicsModule>())
        physics->CheckTriggersNow(gameObject());
    // A released swing answers for itself: a reset that fell inside the downswing has cleared
    // the hit flag but not what this swing struck. Without a release (a call from elsewhere)
    // the flag is the whole story.
    const bool struck = _swing == Swing::Down ? _swingStruck : _isHitted;
    if (_swing == Swing::Down)
        _swing = Swing::Rising;
    if (!struck)
        _onHammerMissedHitEvent.Raise();
}

void Hammer::SwingReturned() {
    if (_swing == Swing::Rising)
        _swing = Swing::Rest;
}

void Hammer::InitDebug() {
    if (_debugHammerForce)
        OnHammerHitForceEvent.Add(this, &Hammer::LogForce);
}

void Hammer::LogForce(float force) {
    std::ostringstream text;
    text << force;
    Log::Info(text.str());
}

void Hammer::StopControl() {
    _canControl = false;
}

void Hammer::ControlMouseDown() {
    // The time held, not the frames: a press or release inside a long frame counts only the
    // part of it the pointer was down.
    // Counted past full and below it, so a late release's correction comes off the real hold.
    _charge = _charge + (Input::PointerHeldTime() / _maxForceTime);
    if (Input::PointerDown())
        _onHammerStartChargingEvent.Raise();
    // The system took the gesture over: the charge goes without a blow.
    if (Input::PointerCancelled()) {
        _charge = 0;
        _onHammerChargeCancelledEvent.Raise();
    }
}

void Hammer::CalculateForces() {
    _forcePercent = Mathf::Clamp(_charge, 0.0f, 1.0f);
    _onHammerChargingEvent.Raise(_forcePercent);
}

void Hammer::ControlMouseUp() {
    if (!Input::PointerUp())
        return;
    StartSwing();
    _onHammerHitForceEvent.Raise(_forcePercent);
    _onHammerDefaultHitEvent.Raise();
    StartRoutine(IEResetCalculated());
}

void Hammer::StartSwing() {
    _swing = Swing::Down;
    _swingForce = _forcePercent;
    _swingStruck = false;
    if (_passedWhileRising.empty())
        return;
    if (PhysicsModule* physics = Engine::Get().Find<PhysicsModule>())
        for (const Handle<GameObject>& passed : _passedWhileRising)
            if (GameObject* object = passed.Get())
                physics->ForgetOverlap(gameObject(), *object);
    _passedWhileRising.clear();
}

Routine Hammer::IEResetCalculated() {
    co_await Wait::Seconds(_forceResetTime);
    _onHammerFinalHitChargingEvent.Raise(_forcePercent);
    _onHammerHitFullyEvent.Raise();
    _forcePercent = 0;
    _charge = 0;
    _isHitted = false;
}

}  // namespace game
