#include "game/presentation/GameEventActions.h"

#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void GameEventActions::Describe(FieldVisitor& v) {
    v("_onBounced", _onBounced);
    v("_onPigCoinCollected", _onPigCoinCollected);
    v("_onFinalHit", _onFinalHit);
    v("_onMissedHit", _onMissedHit);
}

void GameEventActions::Start() {
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnBouncedEvent.Add(this, &GameEventActions::OnBounced);
        level->OnSecondPartEndedEvent.Add(this, &GameEventActions::OnSecondPartEnded);
    }
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get())
        pig->OnCoinCollectedEvent.Add(this, &GameEventActions::OnPigCoinCollected);
    if (Hammer* hammer = Hammer::main.Get())
        hammer->OnHammerMissedHitEvent.Add(this, &GameEventActions::OnMissedHit);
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

// The miss is judged at the bottom of the swing, the moment the head meets the wood.
void GameEventActions::OnMissedHit() {
    _onMissedHit.Invoke();
}

}  // namespace game
