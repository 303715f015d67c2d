/*
 * Forwards sound requests to the current engine's SoundPlays: playing adds that subsystem if
 * needed, while the queries only look it up and fall back to empty values.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SoundPlays.h"
#include "engine/core/Engine.h"

namespace engine::Audio {

namespace {
const SoundPlays* Plays() {
    Engine* engine = Engine::Current();
    return engine ? engine->Find<SoundPlays>() : nullptr;
}

// LastPlayed returns a reference, so its fallback must be an object that outlives the call.
const SoundClip kNone;
}  // namespace

void PlayClipAtPoint(const SoundClip& clip, Vec3 position, float volume) {
    if (Engine* engine = Engine::Current())
        engine->GetOrAdd<SoundPlays>().Play(clip, position, volume);
}

int PlayCount() {
    const SoundPlays* plays = Plays();
    return plays ? plays->Count() : 0;
}

const SoundClip& LastPlayed() {
    const SoundPlays* plays = Plays();
    return plays ? plays->Last() : kNone;
}

Vec3 LastPosition() {
    const SoundPlays* plays = Plays();
    return plays ? plays->LastPosition() : Vec3{};
}

}  // namespace engine::Audio
