#pragma once
// The one-shot plays game code asked an engine for. They are counted here, before any device,
// so a silent run and a test without sound see the same counts; an output, where there is one,
// makes them heard. The engine owns it (engine.GetOrAdd<SoundPlays>()).
#include "engine/audio/SoundOutput.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class SoundPlays : public Subsystem {
public:
    void Play(const SoundClip& clip, Vec3 position, float volume);
    // Null for silence. The output must stay alive until it is replaced or the engine ends.
    void SetOutput(SoundOutput* output) { _output = output; }
    SoundOutput* Output() const { return _output; }

    int Count() const { return _count; }
    const SoundClip& Last() const { return _last; }
    Vec3 LastPosition() const { return _lastPosition; }

private:
    SoundOutput* _output = nullptr;
    int _count = 0;
    SoundClip _last;
    Vec3 _lastPosition;
};

}  // namespace engine
