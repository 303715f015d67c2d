/*
 * Loads and fires the launcher. SetMaxCount has to come before the first coin, since Add measures
 * _count against it to get _percent, which sets how far the part turns and the spring squeezes.
 * Start must already have recorded the rest pose that Add blends from. Hit tweens to the struck
 * pose, then raises the event with _percent, on which FinalHitCoinsCreator makes one body per coin
 * in Coins.
 */
#include "game/closing/FinalHitMechanism.h"

#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/core/Utils.h"

using namespace engine;

namespace game {

Handle<FinalHitMechanism> FinalHitMechanism::main;

void FinalHitMechanism::Describe(FieldVisitor& v) {
    v("Coins", Coins, Range(0, 1000, "coins"));
    v("_count", _count, Range(0, 100000, "coins"));
    v("_percent", _percent, Range(0, 1, "a fraction"));
    v("hit", hit);
    v("_toRotate", _toRotate);
    v("_maxRot", _maxRot);
    v("_hitRot", _hitRot);
    v("_buttonTransform", _buttonTransform);
    v("_targetButtonRot", _targetButtonRot);
    v("_box", _box);
    v("_boxTarget", _boxTarget);
    v("_spring", _spring);
    v("_targetSpringScale", _targetSpringScale);
    v.ReadOnly("_maxCount", _maxCount);
    v.ReadOnly("_startRot", _startRot);
    v.ReadOnly("_startSpringScale", _startSpringScale);
}

void FinalHitMechanism::Start() {
    // Connected once: if FinalPigCoinsAnimation::main is still empty here, its coins will not
    // reach Add by signal.
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get()) {
        pig->OnCoinCollectedEvent.Add(this, &FinalHitMechanism::Add);
        pig->OnLastCoinFinished.Add(this, &FinalHitMechanism::ShowFinalButton);
    }
    if (Transform* toRotate = _toRotate.Get())
        _startRot = toRotate->LocalEulerAngles();
    if (Transform* spring = _spring.Get())
        _startSpringScale = spring->LocalScale();
}

void FinalHitMechanism::Update() {
    Transform* box = _box.Get();
    Transform* target = _boxTarget.Get();
    if (box && target)
        box->SetPosition(target->Position());
}

void FinalHitMechanism::Add() {
    ++_count;
    // Nothing announced means nothing to fill towards: any arrival then counts as full.
    float fraction = _maxCount > 0 ? static_cast<float>(_count) / static_cast<float>(_maxCount) : 1;
    // With _maxCount 4, the third coin from a _count of 0 gives 0.75; coins past the fourth stay
    // at 1.
    _percent = Mathf::Clamp01(fraction);

    Handle<Transform> toRotate = _toRotate;
    Handle<Transform> spring = _spring;
    Vec3 from = toRotate ? toRotate->LocalEulerAngles() : Vec3{};
    // Aimed from the recorded rest pose, not the current one, so steps do not compound: an axis
    // going from 10 to 50 aims at 40 when _percent is 0.75.
    Vec3 to = _startRot + (_maxRot - _startRot) * _percent;
    Vec3 springFrom = spring ? spring->LocalScale() : Vec3::One();
    Vec3 springTo = _startSpringScale + (_targetSpringScale - _startSpringScale) * _percent;
    // Each coin tweens from the pose of its own moment, so quick arrivals overlap.
    StartRoutine(Utils::LerpFloat(0.1f, [=](float t) {
        float s = Mathf::Clamp01(t);
        if (Transform* r = toRotate.Get())
            r->SetLocalEulerAngles(from + (to - from) * s);
        if (Transform* sp = spring.Get())
            sp->SetLocalScale(springFrom + (springTo - springFrom) * s);
    }));
    // Not clamped as _percent is: a surplus coin adds no force but still one more body to launch.
    ++Coins;
}

void FinalHitMechanism::ShowFinalButton() {
    Handle<Transform> button = _buttonTransform;
    if (!button)
        return;
    Quat from = Quat::Euler(button->LocalEulerAngles());
    Quat to = Quat::Euler(_targetButtonRot);
    StartRoutine(Utils::LerpFloat(0.5f, [=](float t) {
        if (Transform* b = button.Get())
            b->SetLocalRotation(Nlerp(from, to, t));
    }));
}

void FinalHitMechanism::Hit() {
    if (hit)
        return;
    // Set before the tween, so a second blow during its 0.1 seconds cannot raise the event again.
    hit = true;
    Handle<Transform> toRotate = _toRotate;
    Quat from = Quat::Euler(toRotate ? toRotate->LocalEulerAngles() : Vec3{});
    Quat to = Quat::Euler(_hitRot);
    // _percent is read when the tween ends, so a coin landing meanwhile still adds to the force.
    StartRoutine(Utils::LerpFloat(
        0.1f,
        [=](float t) {
            if (Transform* r = toRotate.Get())
                r->SetLocalRotation(Nlerp(from, to, t));
        },
        [this] { _onFinalHitEvent.Raise(_percent); }));
}

}  // namespace game
