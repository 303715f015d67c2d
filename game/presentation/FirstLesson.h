#pragma once
// A first-time player's wordless lesson on level 1: a finger goes down, the gauge's needle
// turns past the nail's mark while it stays down, the finger lifts and the needle shows the
// good colour. It plays over and over, on the real clock, while no finger is on the screen,
// until the player's first good blow on a nail; then it goes, and the player's progress keeps
// it gone for every level and launch after.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"

namespace game {

class Hittable;

class FirstLesson : public engine::Component {
    ENGINE_COMPONENT(FirstLesson)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;
    void Update() override;

    // The lesson's needle at a charge of `force` (0 to 1), as the level's gauge shows one.
    static float AngleOf(float force);

private:
    bool Wanted() const;
    void Show(float t);
    void OnGoodHit(Hittable* hittable);

    engine::Handle<engine::GameObject> _view;
    engine::Handle<engine::RectTransform> _hand;
    engine::Handle<engine::GameObject> _touch;  // the ring under the finger while it is down
    engine::Handle<engine::RectTransform> _needle;
    std::vector<engine::TemplateRef> _thresholdTemplates;
    std::vector<engine::Handle<engine::RectTransform>> _thresholdMarks;
    float _margin = 0.08f;    // how far past the first mark the shown charge goes, 0 to 0.5
    float _pressTime = 0.3f;  // seconds each, 0.05 to 10
    float _holdTime = 0.8f;
    float _liftTime = 0.25f;
    float _restTime = 0.9f;
    float _liftDistance = 90;  // pixels the finger rises, 0 to 1000
    engine::Rgba _chargeColor = engine::Rgba::White();
    engine::Rgba _goodColor = engine::Rgba::White();

    std::vector<float> _thresholds;
    engine::Vec2 _handRest{0, 0};
    double _shownSince = -1;  // real time the current showing began; below 0 while hidden
};

}  // namespace game
