#pragma once
// How much of its looks the engine's effects give: a player who asked for less motion gets
// fewer particles per burst. A subsystem of the engine (engine.GetOrAdd<EffectsSettings>()),
// set by the game from the player's options; an engine without one plays every particle.
#include "engine/core/Subsystem.h"

namespace engine {

class EffectsSettings : public Subsystem {
public:
    // The share of each burst's particles that are made, 0 to 1, rounded up so that a burst
    // of any size still shows something.
    float particleShare = 1.0f;

    int ParticlesFor(int count) const;
};

}  // namespace engine
