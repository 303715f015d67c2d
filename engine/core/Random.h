#pragma once
// Seedable random numbers. Headless runs seed it so the same input gives the same run.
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
    std::mt19937_64 _gen;
};

}  // namespace engine
