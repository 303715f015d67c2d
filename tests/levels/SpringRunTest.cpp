// Long spring runs: a level whose part two has more springs than the shipped ones still gets
// its launcher, fires and ends. The row is built far up the track before it slides in, where
// the track's destroying volume stands; it must not take the row's own pieces.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/LevelRun.h"
#include "support/TestFiles.h"

namespace {

class SpringRunTest : public engine::test::TempDirTest, public testing::WithParamInterface<int> {};

// One level of the shipped scene with `springs` springs that cost nothing, so any part one
// reaches the launcher.
std::string OneLevelList(int springs) {
    return R"({"scene": "scenes/level.json", "levels": [{"overrides": [
        {"object": "Level", "component": "LevelManager", "field": "_bounceCountLeft", "value": )" +
           std::to_string(springs) + R"(},
        {"object": "PartTwo", "component": "PartTwoMain", "field": "_firstPrice", "value": 0},
        {"object": "PartTwo", "component": "PartTwoMain", "field": "_priceStep", "value": 0}]}]})";
}

TEST_P(SpringRunTest, EveryBounceIsJumpedAndTheCoinsAreLaunched) {
    const int springs = GetParam();
    const auto list = _dir / "levels.json";
    engine::test::WriteText(list, OneLevelList(springs));
    for (uint64_t seed : {3, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game::RunSettings s;
        s.assets = NAILRUSH_ASSETS;
        s.levelList = list.string();
        s.seed = seed;
        s.frame = 1 / 30.0f;
        const game::LevelStats stats = game::PlayLevel(s);
        ASSERT_EQ(stats.bounceBudget, springs);
        EXPECT_EQ(stats.outcome, game::LevelStats::Outcome::Ended)
            << game::OutcomeName(stats.outcome);
        EXPECT_EQ(stats.bounces, springs);
        EXPECT_GT(stats.launched, 0) << "the launcher never fired";
        EXPECT_GT(stats.multiplier, 0) << "no platform under the leading coin";
    }
}

// 5 is the longest run that used to work; 6 is where the launcher was lost.
INSTANTIATE_TEST_SUITE_P(Springs, SpringRunTest, testing::Values(5, 6, 7, 10, 16));

}  // namespace
