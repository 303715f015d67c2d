#pragma once

#include <cstdint>

#include "engine/audio/ClipId.h"

namespace engine {

// What the device was asked to play and what it actually started. Tests read these to see that
// a sound was played even when the dummy driver makes nothing audible.
struct AudioStats {
    std::uint64_t playsRequested = 0;  // every PlayOneShot call, silent device included
    std::uint64_t playsStarted = 0;    // plays the mixer accepted
    std::uint64_t playsStolen = 0;     // plays that cut the oldest sound because the cap was hit
    ClipId lastRequested;              // clip of the most recent PlayOneShot call
};

}  // namespace engine
