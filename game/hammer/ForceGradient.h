#pragma once
// The force gauge of play: shown where the finger goes down, its needle turned by the charge,
// hidden when the finger lifts and for good once the level ends. It lives on a screen-space
// canvas, where a world position is a point in screen pixels.
#include "engine/core/Core.h"

namespace game {

class ForceGradient : public engine::Component {
    ENGINE_COMPONENT(ForceGradient)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override { ControlView(); }

    // Handler of the hammer's charging event; t is the charge percent.
    void ControlRotation(float t);
    void ControlView();

    bool CanShow() const { return _canShow; }

private:
    void OnLevelEnd();

    engine::Handle<engine::RectTransform> _targetToRotate;
    engine::Handle<engine::GameObject> _baseView;
    engine::Handle<engine::RectTransform> _toChangePosition;
    bool _canShow = false;
};

}  // namespace game
