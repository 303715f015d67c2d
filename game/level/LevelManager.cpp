#include "game/level/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "game/core/HammerEvents.h"
#include "game/core/Hittable.h"
#include "game/core/Utils.h"
#include "game/level/PlayerOptions.h"
#include "game/level/PlayerProgress.h"

namespace game {

using namespace engine;

Handle<LevelManager> LevelManager::main;

namespace {
// The piggy bank turns this yellow as part one ends.
constexpr Rgba kPigbankFlash{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr float kPigbankFlashTime = 0.25f;

void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get())
        o->SetActive(active);
}
}  // namespace

void LevelManager::Describe(FieldVisitor& v) {
    v("_levelProgressSlider", _levelProgressSlider);
    v("_levelDuration", _levelDuration, RangeAbove(0, 3600, "seconds"));
    v("_pigbank", _pigbank);
    v("_hintBaseView", _hintBaseView);
    v("_toPongAnimate", _toPongAnimate);
    v("_levelEndPanel", _levelEndPanel);
    v("_levelLoosePanel", _levelLoosePanel);
    v("_scaleMax", _scaleMax);
    v("_bounceCountLeft", _bounceCountLeft, Range(1, 100, "bounces"));
    v("_isLevelPlaying", _isLevelPlaying);
}

void LevelManager::Start() {
    _maxBounces = _bounceCountLeft;
    _isLevelStarted = false;
}

void LevelManager::Update() {
    CheckFirstTap();
    PulseHint();
    RunTimer();
}

void LevelManager::AddBounceCount(Hittable& bounceHittable) {
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->FailedHit(&bounceHittable.transform(), &bounceHittable);
    _bounceCountLeft = _bounceCountLeft - 1;
    const float used =
        1.0f - static_cast<float>(_bounceCountLeft) / static_cast<float>(_maxBounces);
    _onBouncedEvent.Raise(used);
    if (_bounceCountLeft == 0) {
        _onSecondPartEndedEvent.Raise();
        Log::Info("Third State Started");
    }
}

void LevelManager::EndLevel() {
    if (_isLevelOver)
        return;
    _isLevelOver = true;
    // Finishing a level opens the next one, kept whether or not the player goes on now.
    PlayerProgress::ReachLevel(PlayerProgress::LevelPlaying() + 1);
    SetActive(_levelEndPanel, true);
    Log::Info("LevelEnd");
    _onLevelEnd.Raise();
}

void LevelManager::LooseLevel() {
    if (_isLevelOver)
        return;
    _isLevelOver = true;
    SetActive(_levelLoosePanel, true);
    _onLevelLoose.Raise();
}

void LevelManager::Restart() {
    engine().LoadScene(0);
}

// Never past the level reached: a second press before the load, or a level not finished, gives
// no level the player has not opened.
void LevelManager::NextLevel() {
    const int next = PlayerProgress::LevelPlaying() + 1;
    PlayerProgress::SetLevelPlaying(std::min(next, PlayerProgress::LevelReached()));
    engine().LoadScene(0);
}

void LevelManager::CheckFirstTap() {
    if (!Input::PointerDown() || _isLevelStarted)
        return;
    _isLevelPlaying = true;
    _isLevelStarted = true;
    SetActive(_hintBaseView, false);
    _onGameStartedEvent.Raise();
}

void LevelManager::PulseHint() {
    GameObject* hint = _hintBaseView.Get();
    if (!hint || !hint->ActiveSelf())
        return;
    // Real time, so the slow motion of the final blow never slows the hint.
    const float r = static_cast<float>(Time::RealSinceStartup());
    const float s = Mathf::SmoothStep01(std::fabs(std::sin(r) * _scaleMax));
    if (Transform* pong = _toPongAnimate.Get())
        pong->SetLocalScale({1 + s, 1 + s, 1 + s});
}

void LevelManager::RunTimer() {
    if (!_isLevelPlaying)
        return;
    _levelTime = _levelTime + Time::Delta();
    if (Slider* slider = _levelProgressSlider.Get())
        slider->SetValue(_levelTime / _levelDuration);
    if (_levelTime >= _levelDuration) {
        StartFinalScene();
        _isLevelPlaying = false;
    }
}

void LevelManager::StartFinalScene() {
    // The flash is a look alone: a player who asked for less motion goes without it.
    Image* pig = PlayerOptions::ReducedMotion() ? nullptr : _pigbank.Get();
    if (pig) {
        const Rgba a = pig->color;
        const Vec3 scale = pig->transform().LocalScale();
        Handle<Image> pigbank = _pigbank;
        auto flash = [pigbank, a, sx = scale.x, sy = scale.y](float t) {
            Image* image = pigbank.Get();
            if (!image)
                return;
            image->color = a + (kPigbankFlash - a) * t;
            const float k = 1 + 0.5f * (2 * Mathf::PingPong(t, 0.5f));
            image->transform().SetLocalScale({sx * k, sy * k, 0});
        };
        StartRoutine(Utils::LerpFloat(kPigbankFlashTime, flash, {}, false, false));
    }
    _onFirstPartEndedEvent.Raise();
}

}  // namespace game
