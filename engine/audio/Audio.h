#pragma once
// One-shot sounds for game code. Without an audio device, plays are counted and stay silent.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::Audio {

void PlayClipAtPoint(const SoundClip& clip, Vec3 position, float volume = 1);
// How many plays were asked for since start-up (tests read it).
int PlayCount();
const SoundClip& LastPlayed();
Vec3 LastPosition();  // where the most recent play was placed

}  // namespace engine::Audio
