/*
 * Moves the hammer through its poses: it follows the charge, swings down on release, then returns
 * to rest. Charging and release arrive as events of the Hammer on the same object, and the bottom
 * and the end of the swing are reported back through DefaultHit and SwingReturned. A strike and
 * its return share one routine handle and one flag, which keeps charge updates off the pose
 * meanwhile.
 */
#include "game/hammer/HammerAnimator.h"

#include "game/core/Utils.h"
#include "game/hammer/Hammer.h"

namespace game {

using namespace engine;

Handle<HammerAnimator> HammerAnimator::main;

void HammerAnimator::Describe(FieldVisitor& v) {
    v("_beatDuration", _beatDuration, Range(0, 60, "seconds"));
    v("_backDuration", _backDuration, Range(0, 60, "seconds"));
    v("_beatCurve", _beatCurve);
    v("_targetRot", _targetRot);
    v("_targetPos", _targetPos);
    v("_maxChargeRotate", _maxChargeRotate);
    v("_maxChargePosition", _maxChargePosition);
}

void HammerAnimator::Start() {
    // The rest pose is captured once; charging starts from it and each return ends at it.
    _startPos = transform().LocalPosition();
    _startRot = transform().LocalRotation();
    _hammer = GetComponent<Hammer>();
    if (Hammer* hammer = _hammer.Get()) {
        hammer->OnHammerDefaultHitEvent.Add(this, &HammerAnimator::Animate);
        hammer->OnHammerChargingEvent.Add(this, &HammerAnimator::StartCharging);
    }
}

void HammerAnimator::StartCharging(float t) {
    if (_isAnimating)
        return;
    // A world rotation on purpose: the charge pose is authored against the world, the strike
    // and return against the parent.
    transform().SetRotation(Nlerp(_startRot, ChargeRotation(), t));
    transform().SetLocalPosition(Lerp(_startPos, _maxChargePosition, t));
}

Quat HammerAnimator::ChargeRotation() {
    // The quaternion is rebuilt only when the angles differ from those it was made from, so a
    // changed field still takes effect.
    if (!_chargeRotationMade || !(_chargeRotationOf == _maxChargeRotate)) {
        _chargeRotation = Quat::Euler(_maxChargeRotate);
        _chargeRotationOf = _maxChargeRotate;
        _chargeRotationMade = true;
    }
    return _chargeRotation;
}

void HammerAnimator::Animate() {
    auto strike = std::make_shared<Strike>();
    // A release during an earlier swing or return replaces that tween, and the new strike starts
    // from wherever the head is now.
    StopRoutine(animCor);
    _isAnimating = true;
    strike->tempRot = transform().LocalRotation();
    strike->tempPos = transform().LocalPosition();
    animCor = StartRoutine(Utils::LerpFloat(
        _beatDuration, [this, strike](float t) { StrikeStep(*strike, t); },
        [this, strike] {
            // The tween applies its last step after this action; the judgement needs the
            // hammer at the bottom already, so the same pose is set first.
            StrikeStep(*strike, 1);
            EndStrike();
        },
        false, false));
}

void HammerAnimator::StrikeStep(const Strike& strike, float t) {
    transform().SetLocalPosition(Lerp(strike.tempPos, _targetPos, t));
    // The curve shapes only the rotation; the position moves linearly with t.
    transform().SetLocalRotation(
        Nlerp(strike.tempRot, Quat::Euler(_targetRot), _beatCurve.Evaluate(t)));
}

void HammerAnimator::EndStrike() {
    // Judged before the return starts, while the hammer is still in its bottom pose.
    if (Hammer* hammer = Hammer::main.Get())
        hammer->DefaultHit();
    animCor = StartRoutine(Utils::LerpFloat(
        _backDuration, [this](float t) { ReturnStep(t); }, [this] { EndReturn(); }, false, false));
}

void HammerAnimator::ReturnStep(float t) {
    transform().SetLocalPosition(Lerp(_targetPos, _startPos, t));
    transform().SetLocalRotation(Nlerp(Quat::Euler(_targetRot), _startRot, t));
}

void HammerAnimator::EndReturn() {
    // Charge updates may move the hammer again from here.
    _isAnimating = false;
    if (Hammer* hammer = _hammer.Get())
        hammer->SwingReturned();
}

}  // namespace game
