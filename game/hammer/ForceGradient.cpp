#include "game/hammer/ForceGradient.h"

#include <string>

#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/targets/HittableWithForce.h"

using namespace engine;

namespace game {

void ForceGradient::Describe(FieldVisitor& v) {
    v("_targetToRotate", _targetToRotate);
    v("_baseView", _baseView);
    v("_toChangePosition", _toChangePosition);
    v("_thresholdTemplates", _thresholdTemplates);
    v("_thresholdMarks", _thresholdMarks);
    v("_thresholdColors", _thresholdColors);
    v("_weakColor", _weakColor);
    v("_releaseHoldTime", _releaseHoldTime, Range(0, 60, "seconds"));
    v.ReadOnly("_canShow", _canShow);
}

void ForceGradient::Validate(Validation& check) const {
    const std::string count = std::to_string(_thresholdTemplates.size());
    check.Require(_thresholdMarks.size() == _thresholdTemplates.size(), "_thresholdMarks",
                  "one mark per entry of _thresholdTemplates (" + count + ")");
    check.Require(_thresholdColors.size() == _thresholdTemplates.size(), "_thresholdColors",
                  "one colour per entry of _thresholdTemplates (" + count + ")");
    for (size_t i = 0; i < _thresholdTemplates.size(); ++i) {
        const GameObject* root = _thresholdTemplates[i].Get();
        check.Require(root && root->GetComponent<HittableWithForce>(),
                      "_thresholdTemplates/" + std::to_string(i),
                      "a template whose root carries a HittableWithForce");
    }
}

void ForceGradient::Start() {
    _canShow = true;
    if (RectTransform* needle = _targetToRotate.Get()) {
        _needleImage = Handle<Image>(needle->gameObject().GetComponent<Image>());
        if (Image* image = _needleImage.Get())
            _chargeColor = image->color;
    }
    ReadThresholds();
    if (LevelManager* level = LevelManager::main.Get()) {
        // A lost level ends play as surely as a finished one: the gauge goes for good.
        level->OnLevelEnd.Add(this, &ForceGradient::OnLevelEnd);
        level->OnLevelLoose.Add(this, &ForceGradient::OnLevelEnd);
    }
    if (Hammer* hammer = Hammer::main.Get()) {
        hammer->OnHammerChargingEvent.Add(this, &ForceGradient::ControlRotation);
        hammer->OnHammerHitForceEvent.Add(this, &ForceGradient::OnReleased);
    }
}

// Read when the scene begins, not copied into the scene: the marks follow the templates.
void ForceGradient::ReadThresholds() {
    _thresholds.clear();
    for (size_t i = 0; i < _thresholdTemplates.size(); ++i) {
        const GameObject* root = _thresholdTemplates[i].Get();
        const auto* target = root ? root->GetComponent<HittableWithForce>() : nullptr;
        _thresholds.push_back(target ? target->GoodForce() : 1.0f);
        if (i < _thresholdMarks.size())
            if (RectTransform* mark = _thresholdMarks[i].Get())
                mark->SetLocalEulerAngles({0, 0, AngleOf(_thresholds.back())});
    }
}

float ForceGradient::AngleOf(float force) {
    return 90 - 180 * Mathf::Clamp01(force);
}

void ForceGradient::Update() {
    // On the real clock: the slow motion of the final blow must not stretch the reading.
    if (_holding && Time::RealSinceStartup() >= _holdEnd) {
        EndHold();
        if (GameObject* view = _baseView.Get())
            view->SetActive(false);
    }
    ControlView();
}

void ForceGradient::ControlRotation(float t) {
    _lastCharge = t;
    // Turned whether or not the gauge is shown, so a press shows it at the current charge;
    // held still while it shows a released force, which the next charge would hide.
    if (!_holding)
        SetNeedle(t, _chargeColor);
}

void ForceGradient::ControlView() {
    GameObject* view = _baseView.Get();
    if (!_canShow || !view)
        return;
    // A press the hammer does not take (the final coins are rolling) has no charge to show;
    // the reading of the blow that fired them runs out on its own.
    if (Hammer* hammer = Hammer::main.Get(); hammer && !hammer->CanControl()) {
        _canShow = false;
        if (!_holding)
            view->SetActive(false);
        return;
    }
    if (Input::PointerDown()) {
        EndHold();
        view->SetActive(true);
        const Vec2 p = Input::PointerPosition();
        // The gauge stays where the finger went down; it does not follow a moving finger.
        if (RectTransform* anchor = _toChangePosition.Get())
            anchor->SetPosition({p.x, p.y, 0});
    }
    if ((Input::PointerUp() && !_holding) || Input::PointerCancelled())
        view->SetActive(false);
}

// The hammer's release: whichever of the two updates runs first in the frame, the gauge ends it
// shown, holding the force that was let go.
void ForceGradient::OnReleased(float force) {
    GameObject* view = _baseView.Get();
    if (!_canShow || !view || _releaseHoldTime <= 0)
        return;
    _holding = true;
    _holdEnd = Time::RealSinceStartup() + _releaseHoldTime;
    view->SetActive(true);
    SetNeedle(force, ColorOf(force));
}

void ForceGradient::EndHold() {
    if (!_holding)
        return;
    _holding = false;
    SetNeedle(_lastCharge, _chargeColor);
}

void ForceGradient::SetNeedle(float force, Rgba color) {
    if (RectTransform* needle = _targetToRotate.Get())
        needle->SetLocalEulerAngles({0, 0, AngleOf(force)});
    if (Image* image = _needleImage.Get())
        image->color = color;
}

// The colour of the highest threshold the force beats, judged as the targets judge it
// (strictly above). The plain nail's threshold is the line between weak and good because
// the plain nail is what most blows meet; the golden nail's higher mark has a colour of its own.
Rgba ForceGradient::ColorOf(float force) const {
    Rgba color = _weakColor;
    float beaten = -1;
    for (size_t i = 0; i < _thresholds.size() && i < _thresholdColors.size(); ++i) {
        if (force > _thresholds[i] && _thresholds[i] > beaten) {
            beaten = _thresholds[i];
            color = _thresholdColors[i];
        }
    }
    return color;
}

void ForceGradient::OnLevelEnd() {
    _canShow = false;
    EndHold();
    if (GameObject* view = _baseView.Get())
        view->SetActive(false);
}

}  // namespace game
