/*
 * Updates the count, clip and position first, then forwards to the output if set.
 */
#include "engine/audio/SoundPlays.h"

namespace engine {

void SoundPlays::Play(const SoundClip& clip, Vec3 position, float volume) {
    ++_count;
    _last = clip;
    _lastPosition = position;
    if (_output)
        _output->Play(clip, position, volume);
}

}  // namespace engine
