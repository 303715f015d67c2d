/*
 * Turns hammer events into short-lived texts cloned from templates, by two paths that share
 * PlaceText. Word events go through CreateText, which draws a word, colour and tilt from the bound
 * random stream and lets one word up at a time by closing _canShow until its animation is done.
 * Score events go through ShowScoreText, which ignores that gate and the first-part flag, so score
 * texts can overlap. Each path hands its clone to a routine whose closing callback destroys it.
 */
#include "game/presentation/ComboVisual.h"

#include "engine/scene3d/Camera.h"
#include "game/core/Hittable.h"
#include "game/core/Utils.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/Words.h"

using namespace engine;

namespace game {

namespace {
// Drawn as whole degrees, so the tilt runs from -20 to 19.
constexpr int kMinTiltDegrees = -20;
constexpr int kTiltDegreesEnd = 20;  // excluded
constexpr float kScoreGrowth = 1.2f;
constexpr float kScoreFadeDuration = 0.35f;
}  // namespace

void ComboVisual::Describe(FieldVisitor& v) {
    v("_comboTextParentTransform", _comboTextParentTransform);
    v("_comboTextPrefab", _comboTextPrefab);
    v("_good", _good);
    v("_bad", _bad);
    v("_goodColor", _goodColor);
    v("_badColor", _badColor);
    v("_targetScale", _targetScale);
    v("_duration", _duration, Range(0, 60, "seconds"));
    v("_comboAnimationCurve", _comboAnimationCurve);
    v("_defaultTransform", _defaultTransform);
    v("_wordOffset", _wordOffset);
    v("_scoreTextPrefab", _scoreTextPrefab);
    v("_scoreTextOffset", _scoreTextOffset);
    v("_scoreTextScatter", _scoreTextScatter, Range(0, 1000, "pixels"));
    v("_scoreTextRise", _scoreTextRise);
    v.ReadOnly("_comboTextEnabled", _comboTextEnabled);
    v.ReadOnly("_canShow", _canShow);
}

// Fail and safe hits both lead to a bad word. A miss has no struck point to pass on, so OnMissed
// uses _defaultTransform instead.
void ComboVisual::Start() {
    if (Hammer* hammer = Hammer::main.Get()) {
        hammer->OnHammerHitObjectFailEvent.Add(this, &ComboVisual::CreateBadText);
        hammer->OnHammerHitObjectSafeEvent.Add(this, &ComboVisual::CreateBadText);
        hammer->OnHammerHitObjectSucessEvent.Add(this, &ComboVisual::CreateGoodText);
        hammer->OnHammerBadHitHittableEvent.Add(this, &ComboVisual::ShowMinusText);
        hammer->OnHammerGoodHitHittableEvent.Add(this, &ComboVisual::ShowPlusText);
        hammer->OnHammerMissedHitEvent.Add(this, &ComboVisual::OnMissed);
    }
    if (LevelManager* level = LevelManager::main.Get())
        level->OnFirstPartEndedEvent.Add(this, &ComboVisual::OnFirstPartEnded);
}

void ComboVisual::CreateGoodText(Transform* point) {
    CreateText(point, _good, _goodColor);
}

void ComboVisual::CreateBadText(Transform* point) {
    CreateText(point, _bad, _badColor);
}

void ComboVisual::OnMissed() {
    CreateText(_defaultTransform.Get(), _bad, _badColor);
}

// Stops new words only: a word already up finishes its animation, and score texts never read this
// flag.
void ComboVisual::OnFirstPartEnded() {
    _comboTextEnabled = false;
}

void ComboVisual::CreateText(Transform* point, const std::vector<std::string>& words,
                             const std::vector<Rgba>& colors) {
    // Dropped, not queued: a word that comes late says nothing about the strike it belongs to.
    if (!_comboTextEnabled || !_canShow)
        return;
    // With nothing to say, or nowhere to say it, there is no word, and the gate stays open.
    if (!point || words.empty() || colors.empty())
        return;
    // The gate closes only after this succeeds. Closing it earlier would leave it shut for good
    // when no clone could be made, since only the routine's end opens it again.
    Text* text = PlaceText(*point, _comboTextPrefab, _wordOffset);
    if (!text)
        return;
    _canShow = false;

    Random& random = *_random;
    text->text = Words::Translate(
        words[static_cast<size_t>(random.Range(0, static_cast<int>(words.size())))]);
    text->color = colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
    Transform& placed = text->transform();
    placed.SetLocalEulerAngles(
        {0, 0, static_cast<float>(random.Range(kMinTiltDegrees, kTiltDegreesEnd))});

    const Vec3 startScale = placed.LocalScale();
    const Rgba startColor = text->color;
    // Same colour with zero alpha, so the word fades out without shifting hue.
    const Rgba endColor{startColor.r, startColor.g, startColor.b, 0};
    // The callbacks run over later frames, so they hold a handle and look the text up each time; a
    // raw pointer could outlive the clone.
    Handle<Text> word(text);
    auto step = [this, word, startScale, startColor, endColor](float t) {
        Text* w = word.Get();
        if (!w)
            return;
        // The clamp keeps the scale between the template's own and _targetScale even where the
        // curve goes beyond 0 to 1. The fade uses t itself, so the curve shapes the growth but not
        // the fade.
        const float c = Mathf::Clamp01(_comboAnimationCurve.Evaluate(t));
        w->transform().SetLocalScale(startScale + (_targetScale - startScale) * c);
        w->color = Lerp(startColor, endColor, t);
    };
    auto done = [this, word] {
        if (Text* w = word.Get())
            scene().Destroy(&w->gameObject());
        // Outside the null check on purpose: the gate must open even if the clone was already
        // destroyed, or no further word could show.
        _canShow = true;
    };
    StartRoutine(Utils::LerpFloat(_duration, step, done, false, false));
}

// A score of 0 gives no text. The prefix comes from the kind of hit, not from the score's sign.
void ComboVisual::ShowScoreText(Hittable* hittable, const std::string& start) {
    if (!hittable || hittable->Score() == 0)
        return;
    Text* text =
        PlaceText(hittable->transform(),
                  _scoreTextPrefab.Empty() ? _comboTextPrefab : _scoreTextPrefab, _scoreTextOffset);
    if (!text)
        return;
    // Beneath every text already up: the word that names this strike stays readable over it.
    text->transform().SetAsFirstSibling();
    text->color = Rgba::White();
    // A negative score keeps its own sign after the prefix: "+-5" is what the game shows.
    text->text = start + std::to_string(hittable->Score());
    Transform& placed = text->transform();
    // Growth is applied twice: 1.2 times the template's scale here, then 1.2 times that as the
    // fade's target, so the text ends at 1.44 times the template's scale.
    placed.SetLocalScale(placed.LocalScale() * kScoreGrowth);
    // The shift has a fixed length, _scoreTextScatter, in a random 3D direction. Part of it may
    // fall on z, so the shift seen on screen is often shorter. It comes before the fade is set up,
    // so the rise is counted from the scattered point.
    placed.SetPosition(placed.Position() + _random->OnUnitSphere() * _scoreTextScatter);

    Handle<GameObject> clone(&text->gameObject());
    StartRoutine(Utils::FadeTextMesh(kScoreFadeDuration, text, placed.Position() + _scoreTextRise,
                                     placed.LocalScale() * kScoreGrowth, placed.LocalEulerAngles(),
                                     false, [this, clone] {
                                         if (GameObject* o = clone.Get())
                                             scene().Destroy(o);
                                     }));
}

void ComboVisual::ShowPlusText(Hittable* hittable) {
    ShowScoreText(hittable, "+");
}

void ComboVisual::ShowMinusText(Hittable* hittable) {
    ShowScoreText(hittable, "-");
}

Text* ComboVisual::PlaceText(const Transform& anchor, const TemplateRef& prefab, Vec3 offset) {
    Camera* camera = Camera::Main();
    if (!camera || prefab.Empty())
        return nullptr;
    // The screen point is written to the clone as its world position, which is why the offsets are
    // in pixels.
    const Vec3 screen = camera->WorldToScreenPoint(anchor.Position());
    GameObject* clone = scene().Instantiate(prefab, _comboTextParentTransform.Get());
    if (!clone)
        return nullptr;
    clone->transform().SetPosition(screen + offset);
    Text* text = clone->GetComponent<Text>();
    if (!text) {
        // A template without a text is a scene-data mistake; leave nothing half-made behind.
        scene().Destroy(clone);
        return nullptr;
    }
    return text;
}

}  // namespace game
