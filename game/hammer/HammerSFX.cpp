#include "game/hammer/HammerSFX.h"

#include "engine/audio/Audio.h"
#include "engine/scene3d/Camera.h"
#include "game/hammer/Hammer.h"
#include "game/level/GameSettings.h"

using namespace engine;

namespace game {

void HammerSFX::Start() {
    if (Hammer* hammer = Hammer::main.Get())
        hammer->OnHammerDefaultHitEvent.Add(this, &HammerSFX::PlayRandom);
}

// Played at the camera, not at the hammer, so every strike sounds the same wherever the
// hammer is. The flag is read at every strike: a switch takes effect from the next one.
void HammerSFX::PlayRandom() {
    if (_beatSFX.empty() || !GameSettings::IsSFXEnabled())
        return;
    int i = engine().effectsRandom().Range(0, static_cast<int>(_beatSFX.size()));
    Camera* camera = Camera::Main();
    Vec3 at = camera ? camera->transform().Position() : Vec3::Zero();
    Audio::PlayClipAtPoint(_beatSFX[static_cast<size_t>(i)], at, 1.0f);
}

}  // namespace game
