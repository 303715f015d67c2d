// The command line of nailrush: every numeric option is range-checked on the value the run
// uses (a float frame delta of 1e-300 is 0 and would never end a run), and the frame clock
// varies unattended frames deterministically from the seed.
#include "app/AppOptions.h"
#include "app/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Parsed {
    bool ok;
    app::AppOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "nailrush");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    p.ok = app::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(AppOptions, NumbersOutOfRangeAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;  // of the message
    };
    const Case cases[] = {
        {{"--frame-dt", "1e-300"}, "--frame-dt wants seconds from 0.0001 to 1"},  // 0 as a float
        {{"--frame-dt", "1e-40"}, "--frame-dt"},  // a denormal float: a run of 10^41 frames
        {{"--frame-dt", "0"}, "--frame-dt"},
        {{"--frame-dt", "-0.01"}, "--frame-dt"},
        {{"--frame-dt", "1.5"}, "--frame-dt"},
        {{"--frame-dt", "1e400"}, "--frame-dt wants a number"},
        {{"--frame-dt", "nan"}, "--frame-dt wants a number"},
        {{"--frame-dt", "0.016s"}, "--frame-dt wants a number"},
        {{"--frame-jitter", "-0.001"}, "--frame-jitter wants seconds from 0 to 1"},
        {{"--frame-jitter", "inf"}, "--frame-jitter wants a number"},
        // Jitter as large as the delta would make frames of no time (or less).
        {{"--frame-jitter", "0.0166666675"}, "--frame-jitter 0.0166667 on a frame delta"},
        {{"--frame-dt", "0.0001", "--frame-jitter", "0.00001"}, "--frame-jitter"},
        {{"--frame-dt", "0.9", "--frame-jitter", "0.2"}, "--frame-jitter"},
        {{"--seconds", "1e300"}, "--seconds wants a number of seconds from 0 to 1e+07"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed"},  // one past the largest
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--level", "0"}, "--level wants a whole number from 1 to 1000000"},
        {{"--level", "1000001"}, "--level"},
        {{"--level", "-3"}, "--level"},
        {{"--level", "2.5"}, "--level"},
        {{"--level", "99999999999999999999"}, "--level"},
        {{"--level", ""}, "--level wants a value"},
        // A scene file is not a level of the list: which one would the trace name?
        {{"--level", "3", "--scene", "x.json"}, "--level plays a level of the level list"},
        {{"--screenshot", "-1:a.png"}, "--screenshot"},
        {{"--screenshot", "1e300:a.png"}, "--screenshot"},
        {{"--frame-dt"}, "--frame-dt needs a value"},
        // An empty value would silently mean the option was not given.
        {{"--trace", ""}, "--trace wants a value, got an empty one"},
        {{"--record", ""}, "--record wants a value"},
        {{"--stats", ""}, "--stats wants a value"},
        {{"--input", ""}, "--input wants a value"},
        {{"--assets", ""}, "--assets wants a value"},
        {{"--scene", ""}, "--scene wants a value"},
        {{"--seconds", ""}, "--seconds wants a value"},
        {{"--screenshot", "1:"}, "--screenshot"},
        // Values are quoted safely and cut short.
        {{"--seed", std::string("\x1b[31m") + std::string(5000, '7')}, "\\x1b[31m777"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << p.error;
    }
}

TEST(AppOptions, NumbersAtTheEdgesOfTheirRangesAreTaken) {
    const Parsed a = Parse({"--frame-dt", "0.0001", "--seed", "18446744073709551615", "--seconds",
                            "0", "--screenshot", "0:a.png", "--level", "1000000"});
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.options.level, 1000000);
    EXPECT_EQ(a.options.frameDt, 1e-4f);
    EXPECT_TRUE(a.options.frameDtGiven);
    EXPECT_EQ(a.options.seed, UINT64_MAX);
    EXPECT_EQ(a.options.seconds, 0.0);

    const Parsed b = Parse({"--frame-dt", "1", "--seconds", "1e7", "--seed", "0", "--level", "1"});
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.options.level, 1);
    EXPECT_EQ(b.options.frameDt, 1.0f);
    EXPECT_EQ(b.options.seed, 0u);

    const Parsed c = Parse({"--frame-dt", "0.02", "--frame-jitter", "0.0195"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.options.frameJitter, 0.0195f);
    EXPECT_TRUE(c.options.frameJitterGiven);

    const Parsed none = Parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.options.frameDtGiven || none.options.frameJitterGiven);
    EXPECT_EQ(none.options.frameJitter, 0.0f);
}

std::vector<float> Deltas(float dt, float jitter, uint64_t seed, int n = 2000) {
    app::FrameClock clock(dt, jitter, seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(clock.Next());
    return out;
}

TEST(FrameClock, JitterIsBoundedCenteredAndTheSameForTheSameSeed) {
    const float dt = 1.0f / 60, jitter = 0.008f;
    const std::vector<float> run = Deltas(dt, jitter, 7);
    EXPECT_EQ(run, Deltas(dt, jitter, 7));
    EXPECT_NE(run, Deltas(dt, jitter, 8));
    double sum = 0;
    float low = 1, high = 0;
    for (float d : run) {
        sum += d;
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_GE(low, dt - jitter);
    EXPECT_LE(high, dt + jitter);
    // Spread over most of the range, either way, and no drift of the clock on average.
    EXPECT_LT(low, dt - 0.9f * jitter);
    EXPECT_GT(high, dt + 0.9f * jitter);
    EXPECT_NEAR(sum / run.size(), dt, jitter * 0.05);
}

TEST(FrameClock, NoJitterIsTheFixedDeltaExactly) {
    for (float d : Deltas(1.0f / 30, 0, 99, 100))
        ASSERT_EQ(d, 1.0f / 30);
}

}  // namespace
