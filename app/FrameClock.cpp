#include "app/FrameClock.h"

namespace app {

namespace {
// Sets the jitter's stream apart from anything else seeded with the same number.
constexpr uint64_t kStreamKey = 0x6a09e667f3bcc909ull;
}  // namespace

FrameClock::FrameClock(float frameDt, float jitter, uint64_t seed)
    : _frameDt(frameDt), _jitter(jitter), _state(seed ^ kStreamKey) {}

float FrameClock::Next() {
    if (_jitter == 0)
        return _frameDt;
    // 53 random bits give a double in [0, 1), stretched to [-1, 1).
    const double unit = static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
    return static_cast<float>(_frameDt + (2 * unit - 1) * _jitter);
}

// SplitMix64: small, fast, the same numbers on every platform and compiler.
uint64_t FrameClock::NextBits() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace app
