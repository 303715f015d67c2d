#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

// The cube root as glibc computes it for floats, in plain float and double arithmetic, so the
// browser's C library (whose cbrtf rounds some results differently) gives the same floats.
float CubeRoot(float x) {
    static constexpr double kFactor[5] = {1.0 / 1.5874010519681994748, 1.0 / 1.2599210498948731648,
                                          1.0, 1.2599210498948731648, 1.5874010519681994748};
    if (x == 0.0f || !std::isfinite(x))
        return x + x;
    int exponent = 0;
    float mantissa = std::frexp(std::fabs(x), &exponent);
    float u = static_cast<float>(
        0.492659620528969547 + (0.697570460207922770 - 0.191502161678719066 * mantissa) * mantissa);
    float u3 = u * u * u;
    float root = static_cast<float>(u * (u3 + 2.0 * mantissa) / (2.0 * u3 + mantissa) *
                                    kFactor[2 + exponent % 3]);
    return std::ldexp(x > 0.0f ? root : -root, exponent / 3);
}

}  // namespace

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

// Normal deviates by the polar method, two at a time, give a direction uniform on the sphere.
Vec3 Random::OnUnitSphere() {
    bool saved = false;
    float next = 0;
    auto normal = [&] {
        if (saved) {
            saved = false;
            return next + 0.0f;
        }
        float x, y, r2;
        do {
            x = static_cast<float>(static_cast<double>(2.0f * Canonical()) - 1.0);
            y = static_cast<float>(static_cast<double>(2.0f * Canonical()) - 1.0);
            r2 = x * x + y * y;
        } while (r2 > 1.0f || r2 == 0.0f);
        // logf is the same on both C libraries; the square root is exact everywhere.
        const float scale = std::sqrt(-2 * std::log(r2) / r2);
        next = x * scale;
        saved = true;
        return y * scale + 0.0f;
    };
    for (;;) {
        float a = normal();
        float b = normal();
        Vec3 v{a, b, normal()};
        float len = v.Length();
        if (len > 1e-6f)
            return v / len;
    }
}

Vec3 Random::InsideUnitSphere() {
    float r = CubeRoot(Range(0.0f, 1.0f));
    return OnUnitSphere() * r;
}

uint64_t Random::Below(uint64_t span) {
    unsigned __int128 product = static_cast<unsigned __int128>(_gen()) * span;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < span) {
        const uint64_t threshold = -span % span;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(_gen()) * span;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

float Random::Canonical() {
    float u = static_cast<float>(_gen()) / 0x1p64f;
    return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

}  // namespace engine
