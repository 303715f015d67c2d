#include "game/targets/WoodDecal.h"

#include "game/core/HammerEvents.h"

using namespace engine;

namespace game {

void WoodDecal::Describe(FieldVisitor& v) {
    v("_decals", _decals);
    v("_spawnTarget", _spawnTarget);
    v("_spawnParent", _spawnParent);
    v("_shepkiParticle", _shepkiParticle);
}

void WoodDecal::Start() {
    if (HammerEvents* hammer = HammerEvents::main.Get())
        hammer->OnHammerMissedHitEvent.Add(this, &WoodDecal::CreateWoodDecal);
}

// Without decal templates the miss still throws chips; there is just no mark to leave.
void WoodDecal::CreateWoodDecal() {
    if (!_decals.empty()) {
        int i = _random->Range(0, static_cast<int>(_decals.size()));
        // Cloned at the template's own placement so it keeps the template's rotation.
        if (GameObject* decal = scene().Instantiate(_decals[static_cast<size_t>(i)])) {
            if (Transform* target = _spawnTarget.Get())
                decal->transform().SetPosition(target->Position());
            decal->transform().SetParent(_spawnParent.Get(), true);
        }
    }
    if (ParticleSystem* chips = _shepkiParticle.Get())
        chips->Play();
}

}  // namespace game
