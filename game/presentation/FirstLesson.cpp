/*
 * Plays a looping demonstration of one hammer charge. Start reads the force thresholds from the
 * nail templates, turns the gauge marks to them and stores the hand's rest position, which Show
 * later offsets. Update asks Wanted each frame, hides the view and resets the clock when the
 * answer is no, and otherwise passes Show the time within the current cycle. A good hit on a nail
 * records the lesson as learnt.
 */
#include "game/presentation/FirstLesson.h"

#include <cmath>

#include "game/core/HammerEvents.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerProgress.h"
#include "game/targets/HittableWithForce.h"

using namespace engine;

namespace game {

namespace {
// The only level that teaches: later levels assume the hold is known.
constexpr int kLessonLevel = 1;

// Does nothing for an empty handle or an unchanged state, so Update can call it every frame.
void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get(); o && o->ActiveSelf() != active)
        o->SetActive(active);
}
}  // namespace

void FirstLesson::Describe(FieldVisitor& v) {
    v("_view", _view);
    v("_hand", _hand);
    v("_touch", _touch);
    v("_needle", _needle);
    v("_thresholdTemplates", _thresholdTemplates);
    v("_thresholdMarks", _thresholdMarks);
    v("_margin", _margin, Range(0.0f, 0.5f, "a share of the full charge"));
    v("_pressTime", _pressTime, Range(0.05f, 10.0f, "seconds"));
    v("_holdTime", _holdTime, Range(0.05f, 10.0f, "seconds"));
    v("_liftTime", _liftTime, Range(0.05f, 10.0f, "seconds"));
    v("_restTime", _restTime, Range(0.05f, 10.0f, "seconds"));
    v("_liftDistance", _liftDistance, Range(0.0f, 1000.0f, "pixels"));
    v("_chargeColor", _chargeColor);
    v("_goodColor", _goodColor);
}

void FirstLesson::Validate(Validation& check) const {
    // Start indexes the marks by template position, so a shorter mark list would be read past its
    // end.
    check.Require(_thresholdMarks.size() == _thresholdTemplates.size(), "_thresholdMarks",
                  "one mark for each of _thresholdTemplates");
}

// Maps force to a half turn: 0 gives 90 degrees, 0.5 gives 0 and 1 gives -90.
float FirstLesson::AngleOf(float force) {
    return 90 - 180 * Mathf::Clamp01(force);
}

// The marks stand where the level's gauge puts them: read from the templates the level plays.
void FirstLesson::Start() {
    _thresholds.clear();
    for (size_t i = 0; i < _thresholdTemplates.size(); ++i) {
        const GameObject* root = _thresholdTemplates[i].Get();
        const auto* target = root ? root->GetComponent<HittableWithForce>() : nullptr;
        // A template without a HittableWithForce counts as needing full force, which keeps
        // _thresholds in step with the marks.
        _thresholds.push_back(target ? target->GoodForce() : 1.0f);
        if (RectTransform* mark = _thresholdMarks[i].Get())
            mark->SetLocalEulerAngles({0, 0, AngleOf(_thresholds.back())});
    }
    if (RectTransform* hand = _hand.Get())
        _handRest = hand->AnchoredPosition();
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->OnHammerGoodHitHittableEvent.Add(this, &FirstLesson::OnGoodHit);
    SetActive(_view, false);
    _shownSince = -1;
}

// The two level flags must agree: the lesson may show before the level starts or while it plays,
// but not once it has started and is not playing.
bool FirstLesson::Wanted() const {
    const LevelManager* level = LevelManager::main.Get();
    return !PlayerProgress::LessonLearnt() && PlayerProgress::LevelPlaying() == kLessonLevel &&
           level && !level->IsLevelOver() && level->IsLevelPlaying() == level->IsLevelStarted() &&
           !Input::PointerHeld();
}

void FirstLesson::Update() {
    if (!Wanted()) {
        SetActive(_view, false);
        _shownSince = -1;
        return;
    }
    // On the real clock, from the top each time it comes back: a lesson that resumed halfway
    // would start with the finger already down.
    const double now = Time::RealSinceStartup();
    if (_shownSince < 0)
        _shownSince = now;
    SetActive(_view, true);
    const float cycle = _pressTime + _holdTime + _liftTime + _restTime;
    // With the default times a cycle lasts 2.25 s, so 5 s after showing began t is 0.5. The
    // remainder is taken in double, before narrowing, to keep precision on a long-running clock.
    Show(static_cast<float>(std::fmod(now - _shownSince, static_cast<double>(cycle))));
}

void FirstLesson::Show(float t) {
    // A first threshold of 0.6 with the default margin shows a charge of 0.68.
    const float shown = (_thresholds.empty() ? 0.5f : _thresholds.front()) + _margin;
    float lift = 1;  // 1: finger up
    float force = shown;
    bool down = false;
    // Each failed test takes its phase off t, so every branch sees time from its own start. With
    // the defaults, t = 0.7 is 0.4 s into the hold and gives half the shown charge. Past the lift
    // no branch runs, and the rest keeps the finger up and the needle at the full shown charge.
    if (t < _pressTime) {
        lift = 1 - t / _pressTime;
        force = 0;
    } else if ((t -= _pressTime) < _holdTime) {
        lift = 0;
        force = shown * t / _holdTime;
        down = true;
    } else if ((t -= _holdTime) < _liftTime) {
        lift = t / _liftTime;
    }
    // True through the lift and the rest; during the press force is still 0, so the needle keeps
    // the charge colour.
    const bool released = !down && force > 0;
    if (RectTransform* hand = _hand.Get())
        hand->SetAnchoredPosition({_handRest.x, _handRest.y + _liftDistance * lift});
    SetActive(_touch, down);
    if (RectTransform* needle = _needle.Get()) {
        needle->SetLocalEulerAngles({0, 0, AngleOf(force)});
        if (Image* image = needle->gameObject().GetComponent<Image>())
            image->color = released ? _goodColor : _chargeColor;
    }
}

// Only a good blow on a nail shows the lesson learnt: a coin pays out to any blow.
void FirstLesson::OnGoodHit(Hittable* hittable) {
    if (!dynamic_cast<HittableWithForce*>(hittable))
        return;
    PlayerProgress::LearnLesson();
    SetActive(_view, false);
}

}  // namespace game
