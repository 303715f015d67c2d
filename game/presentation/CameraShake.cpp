#include "game/presentation/CameraShake.h"

#include "game/core/EffectTrace.h"
#include "game/core/Tween.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerOptions.h"

using namespace engine;

namespace game {

void CameraShake::Describe(FieldVisitor& v) {
    v("_failedShakeMinDuration", _failedShakeMinDuration, RangeAbove(0, 60, "seconds"));
    v("_failedShakeMinMagnitude", _failedShakeMinMagnitude);
    v("_failedShakeMaxDuration", _failedShakeMaxDuration, RangeAbove(0, 60, "seconds"));
    v("_failedShakeMaxMagnitude", _failedShakeMaxMagnitude);
    v.ReadOnly("_startPos", _startPos);
}

void CameraShake::Validate(Validation& check) const {
    // A duration of 0 or less would never let the progress reach 1: the shake would not end.
    // A negative size would push the camera the positive way.
    check.Require(_failedShakeMinMagnitude >= 0, "_failedShakeMinMagnitude", "0 or more");
    check.Require(_failedShakeMaxMagnitude >= 0, "_failedShakeMaxMagnitude", "0 or more");
}

void CameraShake::Start() {
    if (Hammer* hammer = Hammer::main.Get()) {
        _hammer = hammer;
        hammer->OnHammerFinalHitChargingEvent.Add(this, &CameraShake::Shake);
    }
    if (LevelManager* level = LevelManager::main.Get())
        level->OnSecondPartEndedEvent.Add(this, &CameraShake::OnSecondPartEnded);
}

void CameraShake::OnSecondPartEnded() {
    // Part three's blows should land on a still camera; shakes under way run out on their own.
    if (Hammer* hammer = _hammer.Get())
        hammer->OnHammerFinalHitChargingEvent.Remove(this, &CameraShake::Shake);
}

void CameraShake::Shake(float t) {
    // A player who asked for less motion gets a still camera; the game is the same either way.
    if (PlayerOptions::ReducedMotion())
        return;
    EffectTrace::Note("CameraShake", "shake", {TraceArg(t)});
    _startPos = transform().LocalPosition();
    StartRoutine(IEShake(t));
}

Vec3 CameraShake::Displacement(float magnitude) {
    // -1 or 0 per axis: each axis is either pushed back by the magnitude or left alone.
    Random& random = engine().effectsRandom();  // a look: never the game's numbers
    return Vec3(static_cast<float>(random.Range(-1, 1)), static_cast<float>(random.Range(-1, 1)),
                static_cast<float>(random.Range(-1, 1))) *
           magnitude;
}

Routine CameraShake::IEShake(float t) {
    t = Mathf::Clamp01(t);
    const float magnitude =
        _failedShakeMinMagnitude + (_failedShakeMaxMagnitude - _failedShakeMinMagnitude) * t;
    const float duration =
        _failedShakeMinDuration + (_failedShakeMaxDuration - _failedShakeMinDuration) * t;
    // A new offset every frame, the progress itself unused; the rest position at the end.
    auto set = [this, magnitude](float) {
        transform().SetLocalPosition(_startPos + Displacement(magnitude));
        return true;
    };
    auto finish = [this](auto&) { transform().SetLocalPosition(_startPos); };
    return Tween(&ScaledClock, duration, &Ease::Linear, set, finish);
}

}  // namespace game
