#include "game/presentation/SceneSFX.h"

#include "engine/audio/Audio.h"
#include "engine/scene3d/Camera.h"
#include "game/level/GameSettings.h"

using namespace engine;

namespace game {

// At the camera, like the strike sound: every cue sounds the same wherever its object is.
void SceneSFX::Play() {
    if (_clips.empty() || !GameSettings::IsSFXEnabled())
        return;
    const int i = engine().effectsRandom().Range(0, static_cast<int>(_clips.size()));
    Camera* camera = Camera::Main();
    Vec3 at = camera ? camera->transform().Position() : Vec3::Zero();
    Audio::PlayClipAtPoint(_clips[static_cast<size_t>(i)], at, _volume);
}

}  // namespace game
