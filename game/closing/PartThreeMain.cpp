#include "game/closing/PartThreeMain.h"

#include "game/closing/FinalHitCoinsCreator.h"
#include "game/closing/FinalPigCoinsAnimation.h"

using namespace engine;

namespace game {

void PartThreeMain::Start() {
    if (FinalPigCoinsAnimation* pig = FinalPigCoinsAnimation::main.Get())
        pig->OnLastCoinFinished.Add(this, [this] { ShowHint(); });
}

void PartThreeMain::ShowHint() {
    SetHintShown(true);
    // Subscribed only now: a launch that came before the last landing hides nothing, and the
    // hint then stays up.
    if (FinalHitCoinsCreator* creator = FinalHitCoinsCreator::main.Get())
        creator->OnFinalHit.Add(this, [this] { SetHintShown(false); });
}

void PartThreeMain::SetHintShown(bool shown) {
    if (GameObject* hint = _hintView.Get())
        hint->SetActive(shown);
}

}  // namespace game
