#pragma once
// Pop-up feedback over the game view when the hammer strikes: a hit word (one at a time, only in
// part one) and score texts (any number, all level long). Every text is a clone of a UI text
// template, placed on the canvas at the screen point of what was struck. Both kinds come up at
// the same point, the struck nail under the head, so the scene sets each its own offset from
// it (the word to one side, the score text to the other, rising) and may give the score texts
// a template of their own; without those they share the point and the word's template.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class Hittable;

class ComboVisual : public engine::Component {
    ENGINE_COMPONENT(ComboVisual)
public:
    void Describe(engine::FieldVisitor& v) override;
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

    void CreateText(engine::Transform* point, const std::vector<std::string>& words,
                    const std::vector<engine::Rgba>& colors);
    void CreateGoodText(engine::Transform* point);
    void CreateBadText(engine::Transform* point);
    void ShowScoreText(Hittable* hittable, const std::string& start);
    void ShowPlusText(Hittable* hittable);
    void ShowMinusText(Hittable* hittable);

    bool CanShow() const { return _canShow; }
    bool ComboTextEnabled() const { return _comboTextEnabled; }

private:
    engine::RandomStream _random;
    void OnMissed();
    void OnFirstPartEnded();
    // A clone of the template under the parent, at the anchor's screen point; null when there
    // is no template or no camera to place it with.
    engine::Text* PlaceText(const engine::Transform& anchor, const engine::TemplateRef& prefab,
                            engine::Vec3 offset);

    engine::Handle<engine::Transform> _comboTextParentTransform;
    engine::TemplateRef _comboTextPrefab;
    std::vector<std::string> _good;
    std::vector<std::string> _bad;
    std::vector<engine::Rgba> _goodColor;
    std::vector<engine::Rgba> _badColor;
    engine::Vec3 _targetScale = engine::Vec3::One();
    float _duration = 1;  // seconds
    engine::Curve _comboAnimationCurve;
    engine::Handle<engine::Transform> _defaultTransform;
    engine::Vec3 _wordOffset = engine::Vec3::Zero();       // pixels from the anchor's screen point
    engine::TemplateRef _scoreTextPrefab;                  // empty: the word's template
    engine::Vec3 _scoreTextOffset = engine::Vec3::Zero();  // pixels from the anchor's point
    float _scoreTextScatter = 100;                         // pixels of random offset
    engine::Vec3 _scoreTextRise = engine::Vec3::Zero();    // pixels moved while it fades
    bool _comboTextEnabled = true;
    bool _canShow = true;
};

}  // namespace game
