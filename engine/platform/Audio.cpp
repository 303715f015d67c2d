// engine::Audio, the game's way to play sounds. Plays are counted here, before any device, so a
// silent run and a test without sound see the same counts.
#include "engine/audio/Audio.h"

#include "engine/platform/AudioModule.h"

namespace engine::Audio {

namespace {
int plays = 0;
Vec3 lastPosition;
SoundClip& Last() {
    static SoundClip last;
    return last;
}
}  // namespace

void PlayClipAtPoint(const SoundClip& clip, Vec3 position, float volume) {
    ++plays;
    Last() = clip;
    lastPosition = position;
    if (AudioModule* module = AudioModule::Current())
        module->Play(clip, position, volume);
}

int PlayCount() {
    return plays;
}

const SoundClip& LastPlayed() {
    return Last();
}

Vec3 LastPosition() {
    return lastPosition;
}

}  // namespace engine::Audio
