#include "game/presentation/GameEventActions.h"

#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void GameEventActions::Describe(FieldVisitor& v) {
    v("_onBounced", _onBounced);
    v("_onPigCoinCollected", _onPigCoinCollected);
    v("_onFinalHit", _onFinalHit);
}

void GameEventActions::Start() {
    if (LevelManager* level = LevelManager::main.Get())
        level->OnBouncedEvent.Add(this, &GameEventActions::OnBounced);
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get())
        pig->OnCoinCollectedEvent.Add(this, &GameEventActions::OnPigCoinCollected);
}

// The launcher is built only when part two begins, so it is looked for until it is there.
void GameEventActions::Update() {
    if (_finalHitHooked)
        return;
    if (FinalHitMechanism* launcher = FinalHitMechanism::main.Get()) {
        launcher->OnFinalHitEvent.Add(this, &GameEventActions::OnFinalHit);
        _finalHitHooked = true;
    }
}

void GameEventActions::OnBounced(float /*used*/) {
    _onBounced.Invoke();
}

void GameEventActions::OnPigCoinCollected() {
    _onPigCoinCollected.Invoke();
}

void GameEventActions::OnFinalHit(float /*percent*/) {
    _onFinalHit.Invoke();
}

}  // namespace game
