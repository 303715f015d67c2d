/*
 * Connects to the hammer's event once, at Start, and plays the chips whenever it is raised; with
 * no hammer at that moment nothing is connected.
 */
#include "game/targets/BeatTargetAction.h"

#include "game/core/HammerEvents.h"

using namespace engine;

namespace game {

void BeatTargetAction::Start() {
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->OnHammerHitFullyEvent.Add(this, &BeatTargetAction::PlayChips);
}

void BeatTargetAction::PlayChips() {
    if (ParticleSystem* chips = _shepkiPS.Get())
        chips->Play();
}

}  // namespace game
