#pragma once
// Drives a level through its phases: waiting for the first tap while a hint pulses, part one's
// timer on the progress slider, the piggy-bank flash that ends it, part two's bounce budget,
// then the end or lose panel. Every change of phase is announced through one of its events.
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/Signal.h"

namespace game {

class Hittable;

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    static engine::Handle<LevelManager> main;

    using OnLevelState = Signal<>;
    using OnBouncePercentState = Signal<float>;

    Sink<OnLevelState> OnGameStartedEvent{_onGameStartedEvent};
    Sink<OnLevelState> OnFirstPartEndedEvent{_onFirstPartEndedEvent};
    Sink<OnLevelState> OnSecondPartEndedEvent{_onSecondPartEndedEvent};
    Sink<OnLevelState> OnLevelEnd{_onLevelEnd};
    Sink<OnLevelState> OnLevelLoose{_onLevelLoose};
    Sink<OnBouncePercentState> OnBouncedEvent{_onBouncedEvent};

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;
    void Update() override;

    // One jump of part two: charges the spring as a failed hit and spends one bounce.
    void AddBounceCount(Hittable& bounceHittable);
    // A level is decided once: the first of these shows its panel and announces it; every
    // later call of either does nothing, so a strike landing after a loss cannot raise the loss
    // again and a lost level never shows the end panel over the lose panel.
    void EndLevel();
    void LooseLevel();
    // Reloads the level scene (build index 0) at the end of the frame: the level being played,
    // again. A lost level is retried this way.
    void Restart();
    // Loads the level after the one being played, at the end of the frame.
    void NextLevel();

    int BounceCountLeft() const { return _bounceCountLeft; }
    void SetBounceCountLeft(int count) { _bounceCountLeft = count; }

    bool IsLevelStarted() const { return _isLevelStarted; }
    bool IsLevelPlaying() const { return _isLevelPlaying; }
    // Before the first tap, and once the end or lose panel is up: no blow is under way.
    bool IsBetweenLevels() const { return !_isLevelStarted || _isLevelOver; }
    float LevelTime() const { return _levelTime; }
    // The level has been ended or lost.
    bool IsLevelOver() const { return _isLevelOver; }

private:
    // Raised by this class only; the sinks above let others connect.
    OnLevelState _onGameStartedEvent{"LevelManager", "OnGameStartedEvent"};
    OnLevelState _onFirstPartEndedEvent{"LevelManager", "OnFirstPartEndedEvent"};
    OnLevelState _onSecondPartEndedEvent{"LevelManager", "OnSecondPartEndedEvent"};
    OnLevelState _onLevelEnd{"LevelManager", "OnLevelEnd"};
    OnLevelState _onLevelLoose{"LevelManager", "OnLevelLoose"};
    OnBouncePercentState _onBouncedEvent{"LevelManager", "OnBouncedEvent"};

    void CheckFirstTap();
    void PulseHint();
    void RunTimer();
    void StartFinalScene();

    engine::Handle<engine::Slider> _levelProgressSlider;
    float _levelDuration = 30;  // seconds of part one
    engine::Handle<engine::Image> _pigbank;
    engine::Handle<engine::GameObject> _hintBaseView;
    engine::Handle<engine::Transform> _toPongAnimate;
    engine::Handle<engine::GameObject> _levelEndPanel;
    engine::Handle<engine::GameObject> _levelLoosePanel;
    float _scaleMax = 1;
    int _bounceCountLeft = 1;  // springs of part two

    bool _isLevelStarted = false;
    bool _isLevelPlaying = false;
    float _levelTime = 0;
    int _maxBounces = 0;
    bool _isLevelOver = false;
};

}  // namespace game
