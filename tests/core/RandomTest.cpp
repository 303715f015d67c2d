// The engine's random numbers are drawn from the generator's raw output by code of its own, so
// the desktop and the browser (two standard libraries) make the same draws; they are the draws
// libstdc++'s distributions make, so runs recorded before keep playing the same.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

#ifdef __GLIBCXX__
TEST(Random, DrawsAsLibstdcxxDistributionsDo) {
    for (uint64_t seed : {1ull, 7ull, 42ull, 0xdeadbeefull}) {
        engine::Random ours(seed);
        std::mt19937_64 gen(seed);
        for (int i = 0; i < 2000; ++i) {
            // Every kind in turn, so the generator's position must also agree after each.
            const int lo = -5 + i % 7, hi = lo + 1 + i % 300;
            ASSERT_EQ(ours.Range(lo, hi), std::uniform_int_distribution<int>(lo, hi - 1)(gen))
                << seed << " " << i;
            const float a = -2.5f, b = 4.0f;
            float grid =
                static_cast<float>(std::uniform_int_distribution<uint64_t>(0, 1u << 24)(gen)) /
                static_cast<float>(1u << 24);
            ASSERT_EQ(ours.Range(a, b), a + (b - a) * grid) << seed << " " << i;
            std::normal_distribution<float> n(0.0f, 1.0f);
            engine::Vec3 on;
            do {
                on = {n(gen), n(gen), n(gen)};
            } while (!(on.Length() > 1e-6f));
            on = on / on.Length();
            ASSERT_EQ(ours.OnUnitSphere(), on) << seed << " " << i;
            float r = std::cbrt(
                static_cast<float>(std::uniform_int_distribution<uint64_t>(0, 1u << 24)(gen)) /
                static_cast<float>(1u << 24));
            std::normal_distribution<float> m(0.0f, 1.0f);
            engine::Vec3 in;
            do {
                in = {m(gen), m(gen), m(gen)};
            } while (!(in.Length() > 1e-6f));
            ASSERT_EQ(ours.InsideUnitSphere(), in / in.Length() * r) << seed << " " << i;
        }
    }
}
#endif

}  // namespace
