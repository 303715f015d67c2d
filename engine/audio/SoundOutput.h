#pragma once
// Where an engine's one-shot plays are heard: the audio module of a run with sound.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(const SoundClip& clip, Vec3 position, float volume) = 0;
};

}  // namespace engine
