#pragma once
// One-shot sounds for game code, played through the running engine's SoundPlays. Without an
// audio device, plays are counted and stay silent; without an engine, nothing happens.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::Audio {

void PlayClipAtPoint(const SoundClip& clip, Vec3 position, float volume = 1);
// How many plays the running engine was asked for (tests read it).
int PlayCount();
const SoundClip& LastPlayed();
Vec3 LastPosition();  // where the most recent play was placed

}  // namespace engine::Audio
