#pragma once
// A drag control on a UI element: the straight-line length of a drag that began on it becomes a
// percent, shown by a force-scale image filled and tinted by it. It only lives for the scene's
// first press: the first release of the pointer anywhere hides the image and switches it off.
#include "engine/core/Core.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Image.h"
#include "game/core/Signal.h"

namespace game {

class SlideHammer : public engine::Component, public engine::DragHandler {
    ENGINE_COMPONENT(SlideHammer)
public:
    static engine::Handle<SlideHammer> main;

    using OnHammerSlide = Signal<float>;
    Sink<OnHammerSlide> OnHammerSlideEvent{_onHammerSlideEvent};

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Update() override;

    void OnDrag(const engine::PointerEventData& data) override;

    float ForcePercent() const { return _forcePercent; }
    float CurrentDistance() const { return _currentDistance; }

private:
    // Raised by this class only; the sinks above let others connect.
    OnHammerSlide _onHammerSlideEvent{"SlideHammer", "OnHammerSlideEvent"};

    void ShowForceScale(bool shown);

    engine::Vec3 _startPos;
    engine::Vec3 _currentPos;
    engine::Handle<engine::Image> _forceScale;
    float _maxDistance = 300;  // screen pixels
    float _currentDistance = 0;
    float _forcePercent = 0;
    engine::Rgba _startColor = engine::Rgba::White();
    engine::Rgba _endColor = engine::Rgba::White();
};

}  // namespace game
