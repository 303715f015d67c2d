#pragma once
// The frame deltas of a headless or offscreen run: the fixed delta, or with a jitter each frame
// varied by up to that much either way. The variation comes from a stream of its own seeded by
// the run's seed, so the same seed gives the same frames and the game's own random numbers are
// the same with or without jitter.
#include <cstdint>

namespace app {

class FrameClock {
public:
    // frameDt and jitter as CheckFrameTiming accepts them: every delta stays above 0.
    FrameClock(float frameDt, float jitter, uint64_t seed);

    float Next();

private:
    uint64_t NextBits();

    float _frameDt;
    float _jitter;
    uint64_t _state;
};

}  // namespace app
