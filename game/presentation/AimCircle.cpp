#include "game/presentation/AimCircle.h"

#include <cmath>
#include <memory>

#include "game/core/Utils.h"
#include "game/hammer/Hammer.h"

using namespace engine;

namespace game {

namespace {
constexpr float kFadeDuration = 0.1f;
// How fast the scale chases the pulse, per second.
constexpr float kScaleChaseRate = 10;
}  // namespace

void AimCircle::Describe(FieldVisitor& v) {
    v("_targetCircle", _targetCircle);
    v("_targetSprite", _targetSprite);
    v("_speed", _speed);
    v("_targetScaleDirection", _targetScaleDirection);
    v.ReadOnly("_startScale", _startScale);
    v.ReadOnly("_targetColor", _targetColor);
    v.ReadOnly("_startColor", _startColor);
}

void AimCircle::Validate(Validation& check) const {
    check.Require(!_targetSprite.Empty(), "_targetSprite", "a renderer");
}

void AimCircle::Start() {
    if (Hammer* hammer = Hammer::main.Get()) {
        hammer->OnHammerStartChargingEvent.Add(this, &AimCircle::StartAnimation);
        hammer->OnHammerDefaultHitEvent.Add(this, &AimCircle::StopAnimation);
        hammer->OnHammerChargeCancelledEvent.Add(this, &AimCircle::StopAnimation);
    }
    ShowCircle(false);
    if (Transform* circle = _targetCircle.Get())
        _startScale = circle->LocalScale();
    if (MeshRenderer* sprite = _targetSprite.Get()) {
        const Rgba c = sprite->material.color();
        _targetColor = {c.r, c.g, c.b, 0};
        _startColor = c;
    }
}

void AimCircle::StartAnimation() {
    ShowCircle(true);
    Fade(_startColor, [this] {
        // A press always restarts the pulse, so presses never pile up pulses.
        StopRoutine(_animationCor);
        _animationCor = StartRoutine(IEPulse());
    });
}

void AimCircle::StopAnimation() {
    Fade(_targetColor, [this] {
        StopRoutine(_animationCor);
        ShowCircle(false);
        // Ready for the next press; the scale is left as it was on purpose.
        SetColor(_startColor);
    });
}

void AimCircle::Fade(Rgba target, std::function<void()> action) {
    ShowCircle(true);
    const Rgba from = _targetSprite ? _targetSprite->material.color() : target;
    // The tween hands out its end value after the final action; applied then, it would undo
    // the colour reset of a hide. So the fade lands on its target itself, runs the action, and
    // ignores the late end value.
    auto finished = std::make_shared<bool>(false);
    auto step = [this, from, target, finished](float t) {
        if (!*finished)
            SetColor(Lerp(from, target, t));
    };
    auto done = [this, target, finished, action = std::move(action)] {
        SetColor(target);
        *finished = true;
        if (action)
            action();
    };
    StartRoutine(Utils::LerpFloat(kFadeDuration, step, done, false, false));
}

void AimCircle::ShowCircle(bool shown) {
    if (Transform* circle = _targetCircle.Get())
        circle->gameObject().SetActive(shown);
}

void AimCircle::SetColor(Rgba color) {
    if (MeshRenderer* sprite = _targetSprite.Get())
        sprite->material.SetColor(color);
}

Routine AimCircle::IEPulse() {
    while (true) {
        if (Transform* circle = _targetCircle.Get()) {
            // On the scene clock, so every show picks the pulse up at the current phase.
            const float s =
                std::fabs(std::sin(static_cast<float>(Time::SinceSceneLoad()) * _speed));
            const Vec3 goal = _startScale + _targetScaleDirection * s;
            const float k = Mathf::Clamp01(Time::Delta() * kScaleChaseRate);
            const Vec3 current = circle->LocalScale();
            circle->SetLocalScale(current + (goal - current) * k);
        }
        co_await Wait::NextFrame();
    }
}

}  // namespace game
