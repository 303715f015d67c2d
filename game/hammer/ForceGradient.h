#pragma once
// The force gauge of play: shown where the finger goes down, its needle turned by the charge,
// hidden when the finger lifts and for good once the level ends or the hammer takes no more
// presses (the final coins rolling). It lives on a screen-space canvas, where a world position
// is a point in screen pixels.
//
// So that the player learns what a blow needs, the dial marks the thresholds of the targets
// the level sends (read from their templates when the scene begins, so a retuned nail moves
// its mark), and on release the needle stays for a moment at the force that was let go, in the
// colour of the highest threshold it beat, or in the weak colour when it beat none.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace game {

class ForceGradient : public engine::Component {
    ENGINE_COMPONENT(ForceGradient)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;
    void Update() override;

    // Handler of the hammer's charging event; t is the charge percent.
    void ControlRotation(float t);
    void ControlView();

    bool CanShow() const { return _canShow; }
    bool IsHoldingRelease() const { return _holding; }
    // The thresholds read from the templates, in the order of `_thresholdTemplates`.
    const std::vector<float>& Thresholds() const { return _thresholds; }
    // Degrees about the view axis at which the needle shows a force (the marks use the same).
    static float AngleOf(float force);

private:
    void OnLevelEnd();
    void OnReleased(float force);
    void ReadThresholds();
    void EndHold();
    void SetNeedle(float force, engine::Rgba color);
    engine::Rgba ColorOf(float force) const;

    engine::Handle<engine::RectTransform> _targetToRotate;
    engine::Handle<engine::GameObject> _baseView;
    engine::Handle<engine::RectTransform> _toChangePosition;
    // Templates carrying a HittableWithForce, one mark each, turned to its `_goodForce`, and
    // the needle's colour for a release above that threshold.
    std::vector<engine::TemplateRef> _thresholdTemplates;
    std::vector<engine::Handle<engine::RectTransform>> _thresholdMarks;
    std::vector<engine::Rgba> _thresholdColors;
    engine::Rgba _weakColor = engine::Rgba::White();
    float _releaseHoldTime = 0;  // real seconds the released force stays shown
    bool _canShow = false;

    std::vector<float> _thresholds;
    engine::Handle<engine::Image> _needleImage;
    engine::Rgba _chargeColor = engine::Rgba::White();
    float _lastCharge = 0;
    bool _holding = false;
    double _holdEnd = 0;  // real time since start-up
};

}  // namespace game
