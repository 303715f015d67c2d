// The shipped tuning, played by the built-in player under the shipped player profiles and by
// the scripted human hands over a few seeds each, the way nailrush-balance plays it: no player
// soft-locks the level, the final launch reaches every platform, sharper players earn more and
// reach the big multipliers more often, the profiles fitted to the human hands play like them,
// every release is judged once, and the frame rate does not change the outcomes beyond their
// own noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/HandsFile.h"
#include "game/autoplay/LevelRun.h"
#include "game/autoplay/PlayerProfile.h"

namespace {

using game::LevelStats;

// Both paths climb out of the assets directory, so the tests read the tool's own files and not a
// copy that could drift from them.
const std::string kProfiles = std::string(NAILRUSH_ASSETS) + "/../tools/balance/profiles.json";
const std::string kHands = std::string(NAILRUSH_ASSETS) + "/../tools/balance/hands.json";
// The default count for Play: with first at 1, the seeds are 1 to 16.
constexpr int kSeeds = 16;

// Uses EXPECT because a gtest ASSERT cannot return from a function that has a result. On a failed
// load the test is marked failed and the caller still gets a list, so callers check what they need
// from it.
std::vector<game::PlayerProfile> ShippedProfiles() {
    std::vector<game::PlayerProfile> profiles;
    std::string error;
    EXPECT_TRUE(game::LoadPlayerProfiles(kProfiles, profiles, error)) << error;
    return profiles;
}

// The pointer returned points into `profiles`, so that list must outlive it and must not be
// resized. A missing name records a failure and gives null, which callers must test before use.
const game::PlayerProfile* Find(const std::vector<game::PlayerProfile>& profiles,
                                const std::string& name) {
    for (const game::PlayerProfile& p : profiles)
        if (p.name == name)
            return &p;
    ADD_FAILURE() << "no profile named " << name << " in " << kProfiles;
    return nullptr;
}

std::vector<game::HandsKind> ShippedHands() {
    std::vector<game::HandsKind> hands;
    std::string error;
    EXPECT_TRUE(game::LoadHandsKinds(kHands, hands, error)) << error;
    return hands;
}

// Same contract as Find: null after a recorded failure, otherwise a pointer into the caller's
// list.
const game::HandsKind* FindHands(const std::vector<game::HandsKind>& hands,
                                 const std::string& name) {
    for (const game::HandsKind& h : hands)
        if (h.name == name)
            return &h;
    ADD_FAILURE() << "no hands named " << name << " in " << kHands;
    return nullptr;
}

// The built-in player under `profile`, or, with `hands`, those hands' scripts, over seeds
// first to first + count - 1.
std::vector<LevelStats> Play(const game::PlayerProfile* profile, const game::HandsKind* hands,
                             float frame, uint64_t first = 1, int count = kSeeds) {
    std::vector<LevelStats> levels;
    for (uint64_t seed = first; seed < first + count; ++seed) {
        game::RunSettings s;
        s.assets = NAILRUSH_ASSETS;
        s.seed = seed;
        s.frame = frame;
        // Hands win over a profile when both are given, and `profile` is not looked at then, so it
        // may be null. Without hands it must not be null. The script is made for the run's full
        // maxSeconds, and each seed gets its own hands.
        if (hands)
            s.script = game::HumanHands(*hands, seed).Script(s.maxSeconds);
        else
            s.style = profile->style;
        levels.push_back(game::PlayLevel(s));
    }
    return levels;
}

std::vector<LevelStats> Play(const game::PlayerProfile& profile, float frame) {
    return Play(&profile, nullptr, frame);
}

struct Spread {
    double mean = 0, error = 0;  // the mean and its standard error
};

// Takes the sample variance, with n - 1, and divides it by n for the error of the mean. Values 1
// and 3 give mean 2, squared deviations adding up to 2, and error sqrt(2 / 1 / 2) = 1. It needs at
// least two levels: with one the error is 0 / 0, and a NaN makes the comparisons built on it fail.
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

TEST(Balance, EveryProfileEndsItsLevelsTheLaunchReachesEveryPlatformSharperPlayersEarnMore) {
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    ASSERT_FALSE(profiles.empty());
    std::map<std::string, std::vector<LevelStats>> played;
    // Both sets are pooled over all profiles: `reached` holds platform indices where a launch
    // ended, `row` the distinct multipliers seen.
    std::set<int> reached, row;
    int rowSize = 0;
    for (const game::PlayerProfile& p : profiles) {
        played[p.name] = Play(p, 1 / 60.0f);
        for (const LevelStats& l : played[p.name]) {
            // A lost level is an ending too (the lose panel); stuck or broken is not.
            EXPECT_TRUE(l.outcome == LevelStats::Outcome::Ended ||
                        l.outcome == LevelStats::Outcome::Lost)
                << p.name << ": " << game::OutcomeName(l.outcome);
            // A lost level, or one that launched no coins, has no final platform to count, so its
            // `platform` is left out of the coverage check.
            if (l.outcome == LevelStats::Outcome::Ended && l.launched > 0) {
                reached.insert(l.platform);
                EXPECT_TRUE(l.leaderResting) << p.name << ": the leading coin still moved";
            }
            rowSize = std::max(rowSize, l.platforms);
            row.insert(l.rowMultipliers.begin(), l.rowMultipliers.end());
        }
    }
    // Guards the loop below, which would pass without checking anything if no level reported its
    // platforms.
    ASSERT_GT(rowSize, 1);
    for (int platform = 0; platform < rowSize; ++platform)
        EXPECT_TRUE(reached.count(platform))
            << "no profile's coin stopped over platform " << platform;

    // Checked before `played` is indexed by these names: operator[] would add an empty list for an
    // absent one, and Measure would return NaN for it.
    ASSERT_TRUE(Find(profiles, "sharp") && Find(profiles, "average") && Find(profiles, "sloppy") &&
                Find(profiles, "idle") && Find(profiles, "steady"));
    auto score = [](const LevelStats& l) { return double(l.score); };
    auto coins = [](const LevelStats& l) { return double(l.coins); };
    const char* order[] = {"sharp", "average", "sloppy", "idle"};
    // Compares neighbours in the order, three pairs in all, by their means alone with no allowance
    // for noise. A tuning change that brings two profiles close together can therefore fail here.
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_GT(Measure(played[order[i]], score).mean, Measure(played[order[i + 1]], score).mean)
            << order[i] << " against " << order[i + 1];
        EXPECT_GT(Measure(played[order[i]], coins).mean, Measure(played[order[i + 1]], coins).mean)
            << order[i] << " against " << order[i + 1];
    }
    // The row's two best platforms: a sharp player's coins get there, the human-like steady
    // player's and the idle one's hardly ever.
    ASSERT_GE(row.size(), 2u);
    // The set is sorted and without duplicates, so the step after rbegin is the second largest
    // multiplier: a row of 1, 2, 5 and 10 gives 5. The size check above keeps this step inside the
    // set.
    const int bigFrom = *std::next(row.rbegin());
    // Worth 1 or 0 per level, so its mean is the share of levels that got there. Lost levels count
    // as 0 and stay in the total.
    auto big = [&](const LevelStats& l) {
        return double(l.outcome == LevelStats::Outcome::Ended && l.multiplier >= bigFrom);
    };
    for (const char* sloppier : {"steady", "idle"})
        EXPECT_GT(Measure(played["sharp"], big).mean, Measure(played[sloppier], big).mean)
            << "sharp against " << sloppier;
}

// Three standard errors of the difference, and never less than a floor for groups that
// happen to agree closely.
void ExpectClose(const Spread& a, const Spread& b, double floor, const std::string& what) {
    // With errors 3 and 4 the difference has error 5, so 15 is allowed. With 0.3 and 0.4 that
    // would be 1.5, and a floor of 5 takes over.
    const double allowed = std::max(3 * std::hypot(a.error, b.error), floor);
    EXPECT_LE(std::fabs(a.mean - b.mean), allowed)
        << what << ": " << a.mean << " against " << b.mean << " at 60 fps";
}

TEST(Balance, OutcomesAtThirtyAndOneHundredTwentyFpsMatchSixtyWithinNoise) {
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    const game::PlayerProfile* average = Find(profiles, "average");
    ASSERT_TRUE(average);
    // The baseline for both other rates, played on the same seeds, so index i means seed i + 1 in
    // each list.
    const std::vector<LevelStats> sixty = Play(*average, 1 / 60.0f);
    for (float frame : {1 / 30.0f, 1 / 120.0f}) {
        const std::vector<LevelStats> other = Play(*average, frame);
        const std::string fps = std::to_string(std::lround(1 / frame)) + " fps";
        for (size_t i = 0; i < other.size(); ++i) {
            // Stricter than the test above: the average player may not lose a level here, whatever
            // the frame rate.
            EXPECT_EQ(other[i].outcome, LevelStats::Outcome::Ended) << fps;
            // The same seed lays the same blocks; the timer may end part one a block apart.
            const std::vector<std::string>& a = other[i].blocks;
            const std::vector<std::string>& b = sixty[i].blocks;
            const size_t n = std::min(a.size(), b.size());
            // Lists of 14 and 15 blocks pass, 14 and 16 do not. The common part must then match
            // block for block.
            EXPECT_GE(n + 1, std::max(a.size(), b.size())) << fps << ", seed " << i + 1;
            EXPECT_TRUE(std::equal(a.begin(), a.begin() + n, b.begin()))
                << fps << ", seed " << i + 1 << ": another track than at 60 fps";
            // Keeps the comparison above from passing on an empty or very short common part.
            EXPECT_GT(n, 5u) << "part one lays blocks";
        }
        // The floors of 5, 2, 2 and 1 are in each figure's own unit: score, coins, multiplier and
        // good blows.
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

// Part one's releases that drove a nail in, pooled over the levels, in percent, with the
// standard error of such a ratio over levels.
Spread GoodStrikeRate(const std::vector<LevelStats>& levels) {
    // Sums first and divides once, so a level with many releases weighs more than one with few.
    // Averaging the rates per level would give another figure.
    double good = 0, releases = 0;
    for (const LevelStats& l : levels) {
        good += l.goodReleases;
        releases += l.releases;
    }
    Spread s;
    const double n = static_cast<double>(levels.size());
    const double rate = releases > 0 ? good / releases : 0;
    // The spread is taken of each level's good releases around what the pooled rate predicts for
    // it. Two levels with 8 of 10 and 2 of 10 give a rate of 0.5 and residuals 3 and -3. That
    // makes var 18, sqrt(18 / 2) = 3, and over 10 releases a level an error of 30 %. At least two
    // levels are needed.
    double var = 0;
    for (const LevelStats& l : levels)
        var += std::pow(l.goodReleases - rate * l.releases, 2);
    s.mean = 100 * rate;
    s.error = releases > 0 ? 100 * std::sqrt(var / (n * (n - 1))) / (releases / n) : 0;
    return s;
}

// Seeds the report does not play: a fit to the report's seeds alone would not pass.
constexpr uint64_t kFitSeeds = 1001;
// Seeds 1001 to 1040, clear of the 1 to 16 that Play uses by default.
constexpr int kFitCount = 40;

// The parameter is a profile's name; the hands to compare it with come from that profile's own
// fittedTo.
class FittedProfileTest : public testing::TestWithParam<const char*> {};

TEST_P(FittedProfileTest, PlaysLikeTheHumanHandsItWasFittedTo) {
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    const std::vector<game::HandsKind> hands = ShippedHands();
    const game::PlayerProfile* profile = Find(profiles, GetParam());
    ASSERT_TRUE(profile);
    ASSERT_FALSE(profile->fittedTo.empty()) << GetParam() << " is fitted to no hands";
    const game::HandsKind* kind = FindHands(hands, profile->fittedTo);
    ASSERT_TRUE(kind);
    const float frame = 1 / 60.0f;
    // Bot and hands play the same seeds at the same frame time, so the player is what differs
    // between the two lists.
    const std::vector<LevelStats> bot = Play(profile, nullptr, frame, kFitSeeds, kFitCount);
    const std::vector<LevelStats> human = Play(nullptr, kind, frame, kFitSeeds, kFitCount);
    const std::string what = std::string(GetParam()) + " against " + kind->name;
    const Spread good[2] = {GoodStrikeRate(bot), GoodStrikeRate(human)};
    // The same rule as ExpectClose with a floor of 5 points: errors of 1 and 1 would allow about
    // 4.2, so 5 applies.
    EXPECT_LE(std::fabs(good[0].mean - good[1].mean),
              std::max(5.0, 3 * std::hypot(good[0].error, good[1].error)))
        << what << ": good strikes " << good[0].mean << "% against " << good[1].mean << "%";
    auto lost = [](const LevelStats& l) {
        return 100.0 * (l.outcome == LevelStats::Outcome::Lost);
    };
    // One level in 40 is 2.5 points, so the floor of 10 tolerates a difference of four lost
    // levels.
    ExpectClose(Measure(bot, lost), Measure(human, lost), 10, what + ": levels lost, %");
    RecordProperty("good_strikes",
                   std::to_string(good[0].mean) + " / " + std::to_string(good[1].mean));
    RecordProperty("lost", std::to_string(Measure(bot, lost).mean) + " / " +
                               std::to_string(Measure(human, lost).mean));
}

// A profile added here must name its hands in fittedTo, or its test stops at the check for that.
INSTANTIATE_TEST_SUITE_P(Shipped, FittedProfileTest, testing::Values("eager", "steady", "dawdler"));

class OneVerdictTest : public testing::TestWithParam<int> {};

// Counted from the game's events over human hands that release at every moment of a nail's
// passage, and over the built-in player.
TEST_P(OneVerdictTest, NoReleaseIsJudgedTwiceNorANailAtForceZeroAfterABlowWithForce) {
    const float frame = 1.0f / GetParam();
    const std::vector<game::PlayerProfile> profiles = ShippedProfiles();
    const std::vector<game::HandsKind> hands = ShippedHands();
    std::vector<LevelStats> levels;
    // Two kinds of hands and one bot over 16 seeds each make 48 levels. A name that is not found
    // is skipped here, but the lookup has already failed the test.
    for (const char* name : {"steady-hands", "eager-hands"})
        if (const game::HandsKind* kind = FindHands(hands, name))
            for (const LevelStats& l : Play(nullptr, kind, frame, 1, 16))
                levels.push_back(l);
    if (const game::PlayerProfile* bot = Find(profiles, "built-in"))
        for (const LevelStats& l : Play(bot, nullptr, frame, 1, 16))
            levels.push_back(l);
    int doubled = 0, zero = 0, releases = 0;
    for (const LevelStats& l : levels) {
        doubled += l.doubleVerdicts;
        zero += l.zeroForce;
        // Counts `strikes`, where GoodStrikeRate divides by `releases`; the two are separate
        // fields of LevelStats.
        releases += l.strikes;
    }
    // Zero doubled verdicts mean little over a handful of releases, so the sample size is settled
    // first.
    ASSERT_GT(releases, 1000) << "too few releases to tell";
    // The miss at the bottom is final and the rising head strikes nothing.
    EXPECT_EQ(doubled, 0) << "releases judged twice, of " << releases;
    EXPECT_EQ(zero, 0) << "verdicts at force 0 after a blow with force, of " << releases;
}

INSTANTIATE_TEST_SUITE_P(Fps, OneVerdictTest, testing::Values(30, 60, 120),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives names such as At30. gtest accepts only letters, digits and
                             // underscores in them.
                             return "At" + std::to_string(info.param);
                         });

// One refused file. `name` also becomes the test's name, so it must be unique and free of spaces
// and punctuation.
struct BadProfiles {
    const char* name;
    const char* json;
    const char* error;  // what the message must hold
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadProfiles.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const BadProfiles& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFileTest : public testing::TestWithParam<BadProfiles> {};

TEST_P(ProfileFileTest, IsRefusedNamingFilePathAndExpectation) {
    // Starts with one entry, so that a parser that cleared the list or appended to it before
    // failing is caught by the size check.
    std::vector<game::PlayerProfile> out(1);
    std::string error;
    EXPECT_FALSE(game::ParsePlayerProfiles(GetParam().json, "p.json", out, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // message begin with the file name.
    EXPECT_EQ(error.rfind("p.json: ", 0), 0u) << error;
    EXPECT_EQ(out.size(), 1u) << "a refused file leaves the list as it was";
}

// The expected texts are matched as substrings. Some cases give only the path, which leaves the
// wording after it free to change.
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
    // Expected values come from a default Style and not from literals, so retuning the defaults
    // does not break this test. Profile b sets nothing but its name, which also shows that a's
    // chargeError does not stop the next entry from loading.
    const game::AutoPlayer::Style plain;
    EXPECT_FLOAT_EQ(out[0].style.chargeError, 0.1f);
    EXPECT_FLOAT_EQ(out[0].style.timingJitter, plain.timingJitter);
    EXPECT_FLOAT_EQ(out[1].style.attention, plain.attention);
    EXPECT_FLOAT_EQ(out[1].style.firstTapDelay, plain.firstTapDelay);
}

}  // namespace
