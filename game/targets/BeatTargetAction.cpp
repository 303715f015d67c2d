#include "game/targets/BeatTargetAction.h"

#include "game/hammer/Hammer.h"

using namespace engine;

namespace game {

void BeatTargetAction::Start() {
    if (Hammer* hammer = Hammer::main.Get())
        hammer->OnHammerHitFullyEvent.Add(this, &BeatTargetAction::PlayChips);
}

void BeatTargetAction::PlayChips() {
    if (ParticleSystem* chips = _shepkiPS.Get())
        chips->Play();
}

}  // namespace game
