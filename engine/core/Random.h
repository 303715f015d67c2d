#pragma once
// Seedable random numbers. Headless runs seed it so the same input gives the same run, on the
// desktop and in the browser alike. The standard library's distributions are not specified bit
// for bit (libstdc++ and libc++ draw differently from the same engine), so the draws are made
// here from the engine's raw 64-bit output, which the standard does pin down, in the way
// libstdc++'s distributions make them: runs recorded with the desktop build play on unchanged.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : _gen(seed) {}
    void Seed(uint64_t seed) { _gen.seed(seed); }

    // Uniform in [min, max - 1]; equal bounds (or max below min) give min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends possible.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    // Uniform in [0, span - 1]: one draw scaled by multiplication, redrawn in the rare case
    // that would favour some values.
    uint64_t Below(uint64_t span);
    // Uniform in [0, 1) with float precision.
    float Canonical();

    std::mt19937_64 _gen;
};

}  // namespace engine
