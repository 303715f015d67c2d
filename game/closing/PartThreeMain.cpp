#include "game/closing/PartThreeMain.h"

#include "game/closing/FinalHitCoinsCreator.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void PartThreeMain::Start() {
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get())
        pig->OnLastCoinFinished.Add(this, [this] { ShowHint(); });
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnLevelEnd.Add(this, [this] { SetHintShown(false); });
        level->OnLevelLoose.Add(this, [this] { SetHintShown(false); });
    }
}

void PartThreeMain::ShowHint() {
    // "Tap to fire" after the coins have flown would ask for a blow that does nothing.
    if (BlowStruck())
        return;
    SetHintShown(true);
    if (FinalHitCoinsCreator* creator = FinalHitCoinsCreator::main.Get())
        creator->OnFinalHit.Add(this, [this] { SetHintShown(false); });
}

void PartThreeMain::SetHintShown(bool shown) {
    if (GameObject* hint = _hintView.Get())
        hint->SetActive(shown);
}

bool PartThreeMain::BlowStruck() {
    // The launcher takes the blow a moment before it fires; either counts.
    FinalHitMechanism* launcher = FinalHitMechanism::main.Get();
    FinalHitCoinsCreator* creator = FinalHitCoinsCreator::main.Get();
    return (launcher && launcher->hit) || (creator && creator->Launched());
}

}  // namespace game
