#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(_gen);
}

float Random::Range(float min, float max) {
    if (!(max > min))
        return min;
    // Draw on a closed grid so that both ends can come up.
    constexpr uint64_t steps = (1u << 24);
    std::uniform_int_distribution<uint64_t> d(0, steps);
    float u = static_cast<float>(d(_gen)) / static_cast<float>(steps);
    return min + (max - min) * u;
}

Vec3 Random::OnUnitSphere() {
    // Normal deviates give a direction uniform on the sphere.
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (;;) {
        Vec3 v{n(_gen), n(_gen), n(_gen)};
        float len = v.Length();
        if (len > 1e-6f)
            return v / len;
    }
}

Vec3 Random::InsideUnitSphere() {
    float r = std::cbrt(Range(0.0f, 1.0f));
    return OnUnitSphere() * r;
}

}  // namespace engine
