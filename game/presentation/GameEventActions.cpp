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
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnBouncedEvent.Add(this, &GameEventActions::OnBounced);
        level->OnSecondPartEndedEvent.Add(this, &GameEventActions::OnSecondPartEnded);
    }
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get())
        pig->OnCoinCollectedEvent.Add(this, &GameEventActions::OnPigCoinCollected);
}

// The launcher is laid out with part two, so it can be listened to only once part two is over.
void GameEventActions::OnSecondPartEnded() {
    if (FinalHitMechanism* launcher = FinalHitMechanism::main.Get())
        launcher->OnFinalHitEvent.Add(this, &GameEventActions::OnFinalHit);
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
