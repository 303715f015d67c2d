#pragma once
// Cashes the score left at the end of part two into coins: every full 10 points, one after
// another, leave the score counter, fly across the screen as an icon and drop into the piggy
// bank as a coin object. Each landing is announced; so is the last one. A score too small for
// a single coin has nothing to fire: the level ends after a short pause instead, and the end
// panel says why.
#include "engine/core/Core.h"
#include "game/core/Signal.h"

namespace game {

class FinalPigCoinsAnimation : public engine::Component {
    ENGINE_COMPONENT(FinalPigCoinsAnimation)
public:
    static engine::Handle<FinalPigCoinsAnimation> main;

    using OnCoinEvent = Signal<>;
    Sink<OnCoinEvent> OnCoinCollectedEvent{_onCoinCollectedEvent};
    Sink<OnCoinEvent> OnLastCoinFinished{_onLastCoinFinished};

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;

    void StartAnimation();
    void MoveUICoins(bool last);
    void MoveObjectCoins(bool last);

private:
    // Raised by this class only; the sinks above let others connect.
    OnCoinEvent _onCoinCollectedEvent{"FinalPigCoinsAnimation", "OnCoinCollectedEvent"};
    OnCoinEvent _onLastCoinFinished{"FinalPigCoinsAnimation", "OnLastCoinFinished"};

    // Seconds.
    float _coinsMinusDelay = 0.1f;
    engine::TemplateRef _coinsUIPrefab;
    engine::Handle<engine::Transform> _coinsUITransform;
    engine::Handle<engine::Transform> _coinsUITarget;
    engine::Handle<engine::Transform> _weightUI;
    float _coinsUIMoveDuration = 0.5f;
    engine::TemplateRef _coinsPrefab;
    engine::Handle<engine::Transform> _objectCoinsTarget;
    float _coinsObjectMoveDuration = 0.5f;
    // Seconds from the end of part two to the end panel when no coin can be cashed.
    float _noCoinsEndDelay = 1;

    engine::Routine MinusCoins();
};

}  // namespace game
