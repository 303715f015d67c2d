// The run of levels: the goals file is read with clear errors and judged as it says, the
// committed per-level report (docs/balance/curve/) meets every goal by its own numbers, and
// levels and seeds the report never played, drawn afresh on every run, agree with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/LevelList.h"
#include "game/autoplay/CurveGoals.h"
#include "game/autoplay/LevelRun.h"
#include "game/autoplay/PlayerProfile.h"

namespace {

using game::Curve;
using game::CurveGoal;
using nlohmann::json;

const std::string kTools = std::string(NAILRUSH_ASSETS) + "/../tools/balance/";
const std::string kReport = std::string(NAILRUSH_ASSETS) + "/../docs/balance/curve/curve.json";

std::vector<CurveGoal> Parse(const std::string& text) {
    std::vector<CurveGoal> goals;
    std::string error;
    EXPECT_TRUE(game::ParseCurveGoals(text, "g.json", goals, error)) << error;
    return goals;
}

// Three profiles over levels 4 to 6, level 5 the hard one.
Curve Fixture() {
    Curve c;
    auto set = [&](int level, const char* p, int passed, double length) {
        c[level][p] = {20, passed, 100, 10, length};
    };
    for (const char* p : {"a", "b"}) {
        set(4, p, 19, 40);
        set(5, p, 10, 58);
        set(6, p, 18, 41);
    }
    set(5, "c", 20, 61);  // c played level 5 only
    return c;
}

TEST(CurveGoals, BoundsAreJudgedAtEveryLevelAndNameTheWorstOne) {
    const Curve curve = Fixture();
    struct Case {
        const char* goal;
        bool met;
        const char* measured;
    };
    const Case cases[] = {
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "atLeast": 50})", true,
         "lowest 50.0 % (level 5)"},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "atLeast": 50.5})",
         false, "lowest 50.0 % (level 5)"},
        // Limited to a range of levels, the hard level is out of it.
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "levels": [6, 6],
             "atLeast": 90})",
         true, "lowest 90.0 % (level 6)"},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "levels": [5, 5],
             "below": 50})",
         false, "highest 50.0 % (level 5)"},
        // Over several profiles the figure is their mean; a level one of them did not play is
        // not judged.
        {R"({"name": "x", "text": "t", "figure": "length", "profiles": ["a", "c"],
             "atLeast": 35, "atMost": 60})",
         true, "lowest 59.5 s (level 5), highest 59.5 s (level 5)"},
        {R"({"name": "x", "text": "t", "figure": "length", "profiles": ["c"], "atMost": 60})",
         false, "highest 61.0 s (level 5)"},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["nobody"], "atLeast": 1})",
         false, "no level played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        const auto goals = Parse(std::string(R"({"goals": [)") + c.goal + "]}");
        ASSERT_EQ(goals.size(), 1u);
        const game::GoalVerdict v = game::Judge(goals[0], curve);
        EXPECT_EQ(v.met, c.met);
        EXPECT_EQ(v.measured, c.measured);
    }
}

TEST(CurveGoals, APeakMustStandUnderBothNeighboursByTheMargin) {
    Curve curve = Fixture();
    auto peak = [&](double margin) {
        const auto goals = Parse(
            R"({"goals": [{"name": "p", "text": "t", "figure": "peak", "profiles": ["a", "b"],
                "every": 5, "margin": )" +
            std::to_string(margin) + "}]}");
        return game::Judge(goals.at(0), curve);
    };
    // Level 5 passes 50 %, its neighbours 95 and 90: 40 points under the lower one.
    EXPECT_TRUE(peak(40).met);
    EXPECT_FALSE(peak(41).met);
    EXPECT_EQ(peak(40).measured,
              "1 peaks, the shallowest 40.0 points under its neighbours (level 5)");
    // A peak that is no harder than the level after it is no peak.
    curve[6]["a"].passed = curve[6]["b"].passed = 10;
    EXPECT_FALSE(peak(0.1).met);
    // Without both neighbours there is nothing to judge.
    curve.erase(6);
    EXPECT_FALSE(peak(0).met);
    EXPECT_EQ(peak(0).measured, "no peak played with both neighbours");
}

TEST(CurveGoals, ABadFileIsRefusedNamingThePathAndTheExpectation) {
    struct Case {
        const char* goal;
        const char* error;
    };
    const Case cases[] = {
        {R"({"text": "t", "figure": "pass", "profiles": ["a"], "atLeast": 1})",
         "g.json: /goals/0/name: expected a text"},
        {R"({"name": "x", "text": "t", "figure": "fun", "profiles": ["a"], "atLeast": 1})",
         "g.json: /goals/0/figure: expected \"pass\", \"length\" or \"peak\""},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": [], "atLeast": 1})",
         "g.json: /goals/0/profiles: expected a list of profile names"},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"]})",
         "g.json: /goals/0: expected \"atLeast\", \"atMost\" or \"below\""},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "levels": [5, 2],
             "atLeast": 1})",
         "g.json: /goals/0/levels: expected [first, last] with 1 <= first <= last"},
        {R"({"name": "x", "text": "t", "figure": "length", "profiles": ["a"], "atLeast": 60,
             "atMost": 35})",
         "g.json: /goals/0/atMost: expected a bound no lower than atLeast"},
        {R"({"name": "x", "text": "t", "figure": "peak", "profiles": ["a"], "every": 1})",
         "g.json: /goals/0/every: expected a whole number of levels, 2 or more"},
        {R"({"name": "x", "text": "t", "figure": "pass", "profiles": ["a"], "atLeast": "9"})",
         "g.json: /goals/0/atLeast: expected a number"},
    };
    for (const Case& c : cases) {
        std::vector<CurveGoal> goals(1);
        std::string error;
        EXPECT_FALSE(game::ParseCurveGoals(std::string(R"({"goals": [)") + c.goal + "]}", "g.json",
                                           goals, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(goals.size(), 1u) << "a refused file leaves the list as it was";
    }
}

json Report() {
    std::ifstream in(kReport);
    EXPECT_TRUE(in) << kReport << " is missing: nailrush-balance --curve writes it";
    return json::parse(in, nullptr, false);
}

Curve CurveOf(const json& report) {
    Curve curve;
    for (const json& l : report["levels"])
        for (const auto& [name, f] : l["profiles"].items())
            curve[l["level"].get<int>()][name] = {f["plays"], f["passed"], f["score"], f["coins"],
                                                  f["length"]};
    return curve;
}

std::vector<CurveGoal> ShippedGoals() {
    std::vector<CurveGoal> goals;
    std::string error;
    EXPECT_TRUE(game::LoadCurveGoals(kTools + "goals.json", goals, error)) << error;
    return goals;
}

TEST(CurveReport, TheCommittedReportMeetsEveryGoalByItsOwnNumbers) {
    const json report = Report();
    ASSERT_FALSE(report.is_discarded());
    const Curve curve = CurveOf(report);
    engine::data::LevelList list;
    std::vector<std::string> errors;
    ASSERT_TRUE(list.Load(NAILRUSH_ASSETS, "levels/levels.json", errors));
    // Every listed level and a wave of the rule's.
    for (int level = 1; level <= list.Listed() + 5; ++level)
        EXPECT_TRUE(curve.count(level)) << "the report does not play level " << level;
    EXPECT_GE(report["settings"]["plays"].get<int>(), 100) << "too few plays to judge 95 %";
    const std::vector<CurveGoal> goals = ShippedGoals();
    ASSERT_GE(goals.size(), 7u);
    for (const CurveGoal& g : goals) {
        const game::GoalVerdict v = game::Judge(g, curve);
        EXPECT_TRUE(v.met) << g.text << ": " << v.measured;
        // What the report says beside the goal is what its numbers say.
        bool stated = false;
        for (const json& r : report["goals"])
            if (r["name"] == g.name) {
                stated = true;
                EXPECT_EQ(r["met"].get<bool>(), v.met) << g.name;
                EXPECT_EQ(r["measured"].get<std::string>(), v.measured) << g.name;
            }
        EXPECT_TRUE(stated) << "the report does not state " << g.name;
    }
}

// Where the hidden draws come from: NAILRUSH_CURVE_SEED when set (to replay a failure),
// else the day, so each day's runs play other levels and seeds than the last.
uint64_t DrawSeed() {
    if (const char* s = std::getenv("NAILRUSH_CURVE_SEED"))
        return std::strtoull(s, nullptr, 10);
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24);
}

// How unlikely `passed` of `plays` is, or anything further from `rate`, on the low side.
double LowTail(int passed, int plays, double rate) {
    double tail = 0;
    for (int k = 0; k <= passed; ++k)
        tail += std::exp(std::lgamma(plays + 1.0) - std::lgamma(k + 1.0) -
                         std::lgamma(plays - k + 1.0) + k * std::log(rate) +
                         (plays - k) * std::log1p(-rate));
    return tail;
}

struct Hidden {
    int passed = 0, plays = 0;
};

Hidden PlayHidden(const game::PlayerProfile& profile, int level, uint64_t firstSeed, int count) {
    Hidden h;
    for (uint64_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        game::RunSettings s;
        s.assets = NAILRUSH_ASSETS;
        s.level = level;
        s.seed = seed;
        s.style = profile.style;
        const game::LevelStats stats = game::PlayLevel(s);
        h.passed += stats.outcome == game::LevelStats::Outcome::Ended;
        ++h.plays;
    }
    return h;
}

// Levels of the report and of the rule beyond it, with seeds the report never played: each
// profile's passes agree with the report's rate at its levels (a stale report, or a tuning
// fitted to the report's seeds alone, fails), and beyond them the goals that hold for every
// level hold too.
TEST(CurveReport, HiddenLevelsAndSeedsAgreeWithTheReport) {
    const json report = Report();
    ASSERT_FALSE(report.is_discarded());
    const Curve curve = CurveOf(report);
    ASSERT_FALSE(curve.empty());
    std::vector<game::PlayerProfile> profiles;
    std::string error;
    ASSERT_TRUE(game::LoadPlayerProfiles(kTools + "profiles.json", profiles, error)) << error;

    const uint64_t draw = DrawSeed();
    std::mt19937_64 rng(draw);
    const int lastReported = curve.rbegin()->first;
    const int reported = std::uniform_int_distribution<int>(1, lastReported)(rng);
    const int beyond = std::uniform_int_distribution<int>(lastReported + 1, 1000)(rng);
    // Far above the report's seeds.
    const uint64_t seeds = 1000000 + std::uniform_int_distribution<uint64_t>(0, 1u << 30)(rng);
    constexpr int kPlays = 16;
    const std::string replay = "NAILRUSH_CURVE_SEED=" + std::to_string(draw) + " replays: levels " +
                               std::to_string(reported) + " and " + std::to_string(beyond) +
                               ", seeds " + std::to_string(seeds) + " to " +
                               std::to_string(seeds + kPlays - 1);
    SCOPED_TRACE(replay);
    RecordProperty("hidden", replay);

    for (const game::PlayerProfile& p : profiles) {
        if (p.name != "sharp" && p.name != "average" && p.name != "sloppy")
            continue;
        SCOPED_TRACE(p.name);
        const game::CurveFigures& r = curve.at(reported).at(p.name);
        const Hidden h = PlayHidden(p, reported, seeds, kPlays);
        // Kept off 0 and 1 so that a rate the report saw as certain still allows a rare miss.
        const double rate = std::clamp(r.Pass() / 100, 0.03, 0.97);
        EXPECT_GT(LowTail(h.passed, h.plays, rate), 1e-4)
            << "level " << reported << ": " << h.passed << " of " << h.plays
            << " passed against the report's " << r.Pass() << " %";
        EXPECT_GT(LowTail(h.plays - h.passed, h.plays, 1 - rate), 1e-4)
            << "level " << reported << ": " << h.passed << " of " << h.plays
            << " passed against the report's " << r.Pass() << " %";
    }
    // Past the report, the every-level floors: sharp 95 %, average 50 %.
    for (const CurveGoal& g : ShippedGoals()) {
        if (g.figure != "pass" || g.last != 0 || !g.hasAtLeast || g.profiles.size() != 1)
            continue;
        for (const game::PlayerProfile& p : profiles)
            if (p.name == g.profiles[0]) {
                const Hidden h = PlayHidden(p, beyond, seeds, kPlays);
                EXPECT_GT(LowTail(h.passed, h.plays, g.atLeast / 100), 1e-4)
                    << g.text << ": level " << beyond << ", " << h.passed << " of " << h.plays;
            }
    }
}

}  // namespace
