#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
    if (!(max > min))
        return min;
    // Draw on a closed grid so that both ends can come up.
    constexpr uint64_t steps = (1u << 24);
    float u = static_cast<float>(Below(steps + 1)) / static_cast<float>(steps);
    return min + (max - min) * u;
}

// Points drawn in the cube until one falls in the ball: uniform in the ball, and uniform in
// direction once scaled to length 1, with no transcendental function whose last bit could
// differ between C libraries.
Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 v{Signed(), Signed(), Signed()};
        float sq = v.SqrLength();
        if (sq <= 1.0f && sq > 1e-6f)
            return v / std::sqrt(sq);
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 v{Signed(), Signed(), Signed()};
        if (v.SqrLength() <= 1.0f)
            return v;
    }
}

uint64_t Random::Below(uint64_t span) {
    // Draws at or above the largest multiple of span would favour the low values; draw again.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x = _gen();
    while (x >= limit)
        x = _gen();
    return x % span;
}

float Random::Signed() {
    return Range(-1.0f, 1.0f);
}

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace engine
