#include "game/hammer/SlideHammer.h"

using namespace engine;

namespace game {

Handle<SlideHammer> SlideHammer::main;

namespace {
// Weighted so that t = 1 lands on `to` exactly: a full drag shows exactly the end colour,
// which a + (b - a) * t does not promise in floats.
Rgba Blend(Rgba from, Rgba to, float t) {
    return from * (1 - t) + to * t;
}
}  // namespace

void SlideHammer::Describe(FieldVisitor& v) {
    v("_forceScale", _forceScale);
    v("_maxDistance", _maxDistance, RangeAbove(0, 10000, "pixels"));
    v("_startColor", _startColor);
    v("_endColor", _endColor);
    v.ReadOnly("_startPos", _startPos);
    v.ReadOnly("_currentPos", _currentPos);
    v.ReadOnly("_currentDistance", _currentDistance);
    v.ReadOnly("_forcePercent", _forcePercent);
}

void SlideHammer::Update() {
    // Any release counts, not only the end of a drag on this element: the control is meant
    // for the scene's first press alone.
    if (!Input::PointerUp())
        return;
    ShowForceScale(false);
    SetEnabled(false);
}

void SlideHammer::OnDrag(const PointerEventData& data) {
    // The UI dispatch should already skip a switched-off component; this keeps the promise
    // whoever delivers the event.
    if (!IsActiveAndEnabled())
        return;
    ShowForceScale(true);
    _startPos = {data.pressPosition.x, data.pressPosition.y, 0};
    _currentPos = {data.position.x, data.position.y, 0};
    _currentDistance = Distance(_startPos, _currentPos);
    _forcePercent = Mathf::Clamp01(_currentDistance / _maxDistance);
    if (Image* image = _forceScale.Get()) {
        image->color = Blend(_startColor, _endColor, _forcePercent);
        image->fillAmount = _forcePercent;
    }
    _onHammerSlideEvent.Raise(_forcePercent);
}

void SlideHammer::ShowForceScale(bool shown) {
    if (Image* image = _forceScale.Get())
        image->gameObject().SetActive(shown);
}

}  // namespace game
