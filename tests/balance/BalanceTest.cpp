// The shipped tuning, played by the built-in player under the shipped player profiles over a
// few seeds each, the way nailrush-balance plays it: no profile soft-locks the level, the
// final launch reaches every platform, a sharp player earns more than a sloppy one, and the
// frame rate does not change the outcomes beyond their own noise.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/LevelRun.h"
#include "game/autoplay/PlayerProfile.h"

namespace {

using game::LevelStats;

const std::string kProfiles = std::string(NAILRUSH_ASSETS) + "/../tools/balance/profiles.json";
constexpr int kSeeds = 16;

std::vector<game::PlayerProfile> ShippedProfiles() {
    std::vector<game::PlayerProfile> profiles;
    std::string error;
    EXPECT_TRUE(game::LoadPlayerProfiles(kProfiles, profiles, error)) << error;
    return profiles;
}

const game::PlayerProfile* Find(const std::vector<game::PlayerProfile>& profiles,
                                const std::string& name) {
    for (const game::PlayerProfile& p : profiles)
        if (p.name == name)
            return &p;
    ADD_FAILURE() << "no profile named " << name << " in " << kProfiles;
    return nullptr;
}

std::vector<LevelStats> Play(const game::PlayerProfile& profile, float frame) {
    std::vector<LevelStats> levels;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        game::RunSettings s;
        s.assets = NAILRUSH_ASSETS;
        s.seed = seed;
        s.frame = frame;
        s.style = profile.style;
        levels.push_back(game::PlayLevel(s));
    }
    return levels;
}

struct Spread {
    double mean = 0, error = 0;  // the mean and its standard error
};

template <typename F>
Spread Measure(const std::vector<LevelStats>& levels, F value) {
    Spread s;
    for (const LevelStats& l : levels)
        s.mean += value(l);
    s.mean /= levels.size();
    double var = 0;
    for (const LevelStats& l : levels)
        var += std::pow(value(l) - s.mean, 2);
    s.error = std::sqrt(var / (levels.size() - 1) / levels.size());
    return s;
}

TEST(Balance, EveryProfileEndsItsLevelsTheLaunchReachesEveryPlatformSharpEarnsMore) {
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    ASSERT_FALSE(profiles.empty());
    std::map<std::string, std::vector<LevelStats>> played;
    std::set<int> reached;
    int rowSize = 0;
    for (const game::PlayerProfile& p : profiles) {
        played[p.name] = Play(p, 1 / 60.0f);
        for (const LevelStats& l : played[p.name]) {
            // A lost level is an ending too (the lose panel); stuck or broken is not.
            EXPECT_TRUE(l.outcome == LevelStats::Outcome::Ended ||
                        l.outcome == LevelStats::Outcome::Lost)
                << p.name << ": " << game::OutcomeName(l.outcome);
            if (l.outcome == LevelStats::Outcome::Ended && l.launched > 0) {
                reached.insert(l.platform);
                EXPECT_TRUE(l.leaderResting) << p.name << ": the leading coin still moved";
            }
            rowSize = std::max(rowSize, l.platforms);
        }
    }
    ASSERT_GT(rowSize, 1);
    for (int platform = 0; platform < rowSize; ++platform)
        EXPECT_TRUE(reached.count(platform))
            << "no profile's coin stopped over platform " << platform;

    const game::PlayerProfile* sharp = Find(profiles, "sharp");
    const game::PlayerProfile* sloppy = Find(profiles, "sloppy");
    ASSERT_TRUE(sharp && sloppy);
    auto score = [](const LevelStats& l) { return double(l.score); };
    auto coins = [](const LevelStats& l) { return double(l.coins); };
    EXPECT_GT(Measure(played["sharp"], score).mean, Measure(played["sloppy"], score).mean);
    EXPECT_GT(Measure(played["sharp"], coins).mean, Measure(played["sloppy"], coins).mean);
}

// Three standard errors of the difference, and never less than a floor for groups that
// happen to agree closely.
void ExpectClose(const Spread& a, const Spread& b, double floor, const std::string& what) {
    const double allowed = std::max(3 * std::hypot(a.error, b.error), floor);
    EXPECT_LE(std::fabs(a.mean - b.mean), allowed)
        << what << ": " << a.mean << " against " << b.mean << " at 60 fps";
}

TEST(Balance, OutcomesAtThirtyAndOneHundredTwentyFpsMatchSixtyWithinNoise) {
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    const game::PlayerProfile* average = Find(profiles, "average");
    ASSERT_TRUE(average);
    const std::vector<LevelStats> sixty = Play(*average, 1 / 60.0f);
    for (float frame : {1 / 30.0f, 1 / 120.0f}) {
        const std::vector<LevelStats> other = Play(*average, frame);
        const std::string fps = std::to_string(std::lround(1 / frame)) + " fps";
        for (const LevelStats& l : other)
            EXPECT_EQ(l.outcome, LevelStats::Outcome::Ended) << fps;
        ExpectClose(Measure(other, [](const LevelStats& l) { return double(l.score); }),
                    Measure(sixty, [](const LevelStats& l) { return double(l.score); }), 5,
                    fps + " score");
        ExpectClose(Measure(other, [](const LevelStats& l) { return double(l.coins); }),
                    Measure(sixty, [](const LevelStats& l) { return double(l.coins); }), 2,
                    fps + " coins");
        ExpectClose(Measure(other, [](const LevelStats& l) { return double(l.multiplier); }),
                    Measure(sixty, [](const LevelStats& l) { return double(l.multiplier); }), 2,
                    fps + " multiplier");
        ExpectClose(Measure(other, [](const LevelStats& l) { return double(l.good); }),
                    Measure(sixty, [](const LevelStats& l) { return double(l.good); }), 1,
                    fps + " good blows");
    }
}

struct BadProfiles {
    const char* name;
    const char* json;
    const char* error;  // what the message must hold
};

class ProfileFileTest : public testing::TestWithParam<BadProfiles> {};

TEST_P(ProfileFileTest, IsRefusedNamingFilePathAndExpectation) {
    std::vector<game::PlayerProfile> out(1);
    std::string error;
    EXPECT_FALSE(game::ParsePlayerProfiles(GetParam().json, "p.json", out, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(error.rfind("p.json: ", 0), 0u) << error;
    EXPECT_EQ(out.size(), 1u) << "a refused file leaves the list as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Bad, ProfileFileTest,
    testing::Values(
        BadProfiles{"NotJson", "{", "expected JSON text"},
        BadProfiles{"NoList", "{}", "/profiles: expected a list"},
        BadProfiles{"EmptyList", R"({"profiles": []})", "/profiles: expected a list"},
        BadProfiles{"NoName", R"({"profiles": [{}]})", "/profiles/0/name"},
        BadProfiles{"TwiceTheName", R"({"profiles": [{"name": "a"}, {"name": "a"}]})",
                    "/profiles/1/name: expected a name no other profile has"},
        BadProfiles{"NegativeError", R"({"profiles": [{"name": "a", "timingError": -1}]})",
                    "/profiles/0/timingError: expected a number from 0 to 1"},
        BadProfiles{"AttentionAboveOne", R"({"profiles": [{"name": "a", "attention": 2}]})",
                    "/profiles/0/attention"},
        BadProfiles{"TextForNumber", R"({"profiles": [{"name": "a", "reactionDelay": "1"}]})",
                    "/profiles/0/reactionDelay"},
        BadProfiles{"ReversedMargin",
                    R"({"profiles": [{"name": "a", "chargeMargin": [0.2, 0.1]}]})",
                    "/profiles/0/chargeMargin"}),
    [](const testing::TestParamInfo<BadProfiles>& info) { return info.param.name; });

TEST(ProfileFile, KeysLeftOutKeepThePlayersOwnValues) {
    std::vector<game::PlayerProfile> out;
    std::string error;
    ASSERT_TRUE(game::ParsePlayerProfiles(
        R"({"profiles": [{"name": "a", "chargeError": 0.1}, {"name": "b"}]})", "p.json", out,
        error))
        << error;
    ASSERT_EQ(out.size(), 2u);
    const game::AutoPlayer::Style plain;
    EXPECT_FLOAT_EQ(out[0].style.chargeError, 0.1f);
    EXPECT_FLOAT_EQ(out[0].style.timingJitter, plain.timingJitter);
    EXPECT_FLOAT_EQ(out[1].style.attention, plain.attention);
    EXPECT_FLOAT_EQ(out[1].style.firstTapDelay, plain.firstTapDelay);
}

}  // namespace
