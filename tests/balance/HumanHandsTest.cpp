// Human hands as scripts: what a kind of hands draws, that the game's --input reader reads the
// written script back to the same actions, and that a bad hands file is refused by path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "game/autoplay/HandsFile.h"
#include "game/autoplay/HumanHands.h"

namespace {

using engine::PointerEvent;
using game::HandsKind;
using game::TimedPointer;

// The path is built at compile time from the NAILRUSH_ASSETS macro, going up one folder from the
// assets, so the round-trip test below runs on the hands file kept with the tools and an edit to
// that file can fail it.
const std::string kHands = std::string(NAILRUSH_ASSETS) + "/../tools/balance/hands.json";

// The ranges of this kind are kept apart so that a hold's length tells which draw it came from:
// early 0.15 to 0.4, steady mostly 0.4 to 0.8, late 0.9 to 1.4. The shares expected in
// HoldsAndPausesFollowTheirSpreads are worked out from these numbers, so changing one here means
// working them out again.
HandsKind Steady() {
    HandsKind k;
    k.name = "steady";
    k.firstTapMin = 1;
    k.firstTapMax = 2;
    k.hold = {0.6f, 0.1f, 0.05f, 2};
    k.early = {0.1f, 0.15f, 0.4f};
    k.late = {0.1f, 0.9f, 1.4f};
    // Ordinary pauses centre on 0.5 s and are held between 0.1 and 5 s; one in ten is a long one
    // of 3 to 4 s instead.
    k.pause = {0.5f, 0.5f, 0.1f, 5, {0.1f, 3, 4}};
    k.touchSpread = 20;
    return k;
}

// Relies on strict alternation: even indexes are presses and odd ones their releases. Testing i +
// 1 < size() rather than i < size() - 1 leaves out an unpaired last press and keeps an empty list
// from wrapping the unsigned size.
std::vector<double> Holds(const std::vector<TimedPointer>& actions) {
    std::vector<double> holds;
    for (size_t i = 0; i + 1 < actions.size(); i += 2)
        holds.push_back(actions[i + 1].time - actions[i].time);
    return holds;
}

// Both ends of the range count as inside. An empty list gives 0.0 / 0, which is no number and
// fails any EXPECT_NEAR, so callers first make sure that there are values.
double Share(const std::vector<double>& v, double low, double high) {
    return double(
               std::count_if(v.begin(), v.end(), [&](double x) { return x >= low && x <= high; })) /
           v.size();
}

TEST(HumanHands, PressesAndReleasesAlternateInTimeFromTheFirstTapToTheEnd) {
    const std::vector<TimedPointer> a = game::HumanHands(Steady(), 5).Script(120);
    // An assertion that stops the test, because front(), back() and size() - 2 below need elements
    // to read.
    ASSERT_GT(a.size(), 100u);
    EXPECT_GE(a.front().time, 1.0);
    EXPECT_LE(a.front().time, 2.0);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].event.kind, i % 2 ? PointerEvent::Kind::Up : PointerEvent::Kind::Down) << i;
        if (i > 0) {
            EXPECT_GT(a[i].time, a[i - 1].time) << i;
        }
        if (i % 2) {  // lifted where it went down: no drag
            // Exact equality is meant: the release has to carry the very position of its press,
            // not a fresh draw around the touch point.
            EXPECT_EQ(a[i].event.position.x, a[i - 1].event.position.x);
        }
        // 540 is the middle of the 1080-pixel width, and 20 is Steady's touchSpread, which is thus
        // a hard limit along x and not just a typical distance.
        EXPECT_LE(std::fabs(a[i].event.position.x - 540), 20.0f);
        // Rounding a time that is already in whole microseconds gives the same double back, so the
        // exact comparison holds. This is what lets a time pass through the written script
        // unchanged.
        EXPECT_EQ(a[i].time, std::floor(a[i].time * 1e6 + 0.5) / 1e6) << "whole microseconds";
    }
    EXPECT_EQ(a.back().event.kind, PointerEvent::Kind::Up) << "the last press is released";
    // The final action is a release, so the one at size() - 2 is the last press. The end time
    // bounds presses; the release that follows may fall after 120.
    EXPECT_LT(a[a.size() - 2].time, 120.0);
}

// Holds follow the kind's spreads: most around the mean, the early and late ones in their
// ranges at their chances; pauses are never shorter than the minimum, and some are long.
TEST(HumanHands, HoldsAndPausesFollowTheirSpreads) {
    std::vector<double> holds, pauses;
    // Twenty seeds are pooled to steady the shares. With 2000 holds, a chance of 0.1 strays by
    // about 0.0067 (one standard deviation), so a tolerance of 0.02 is some three deviations wide.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const std::vector<TimedPointer> a = game::HumanHands(Steady(), seed).Script(200);
        for (double h : Holds(a))
            holds.push_back(h);
        // A pause runs from a release to the next press, so counting starts at the second press;
        // the wait before the first tap has a range of its own and would spoil the figures.
        for (size_t i = 2; i < a.size(); i += 2)
            pauses.push_back(a[i].time - a[i - 1].time);
    }
    ASSERT_GT(holds.size(), 2000u);
    // Early and late releases take 0.1 each, leaving 0.8 for steady holds. The band 0.4 to 0.8 is
    // the mean 0.6 give or take two spreads of 0.1, which holds about 95% of a normal draw: 0.76
    // in all.
    EXPECT_NEAR(Share(holds, 0.4, 0.8), 0.8 * 0.95, 0.03) << "the steady holds";
    EXPECT_NEAR(Share(holds, 0.9, 1.4), 0.1, 0.02) << "late releases";
    // The steady draw's lower tail, about 2% of it below 0.4, lands in the early range as well:
    // 0.1 + 0.016 = 0.116.
    EXPECT_NEAR(Share(holds, 0.15, 0.4), 0.1 + 0.8 * 0.02, 0.02) << "early releases";
    // Both times in a difference are rounded to microseconds, so a pause at the minimum may come
    // out up to one microsecond short.
    EXPECT_GE(*std::min_element(pauses.begin(), pauses.end()), 0.1 - 1e-6);
    EXPECT_NEAR(Share(pauses, 3, 4), 0.1, 0.02) << "long pauses";
    std::vector<double> sorted = pauses;
    std::sort(sorted.begin(), sorted.end());
    // Long pauses fill the top tenth of the list, so its middle sits at 0.5 / 0.9, or about 0.556,
    // of the way through the ordinary pauses. That puts it a little above their own median of 0.5.
    EXPECT_NEAR(sorted[sorted.size() / 2], 0.55, 0.06) << "the median pause";
}

TEST(HumanHands, TheSameSeedDrawsTheSameHandsAnotherSeedOthers) {
    const auto a = game::HumanHands(Steady(), 7).Script(60);
    const auto b = game::HumanHands(Steady(), 7).Script(60);
    const auto c = game::HumanHands(Steady(), 8).Script(60);
    // Stops here on a mismatch, since the loop below indexes both lists by the size of the first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].time, b[i].time);
    EXPECT_NE(Holds(a), Holds(c));
}

// What the balance tool plays from memory is what `nailrush --input` plays from the file.
TEST(HumanHands, TheWrittenScriptReadsBackAsTheSameActions) {
    std::vector<HandsKind> kinds;
    std::string error;
    // The kinds come from the real file, so a kind added there is covered without touching this
    // test.
    ASSERT_TRUE(game::LoadHandsKinds(kHands, kinds, error)) << error;
    for (const HandsKind& kind : kinds) {
        const std::vector<TimedPointer> actions = game::HumanHands(kind, 42).Script(240);
        app::InputScript script;
        ASSERT_TRUE(
            app::ParseInputScript(game::FormatHandsScript(actions, 42, kind.name), script, error))
            << kind.name << ": " << error;
        // The seed travels inside the script text next to the actions, and the reader has to
        // recover it too.
        EXPECT_EQ(script.seed, 42u);
        ASSERT_EQ(script.actions.size(), actions.size()) << kind.name;
        for (size_t i = 0; i < actions.size(); ++i) {
            // The tolerance is a thousandth of the microsecond step that times are rounded to, so
            // a time written with too few digits fails here.
            EXPECT_NEAR(script.actions[i].time, actions[i].time, 1e-9) << kind.name << " " << i;
            EXPECT_EQ(script.actions[i].event.kind, actions[i].event.kind);
            EXPECT_FLOAT_EQ(script.actions[i].event.position.y, actions[i].event.position.y);
        }
    }
}

// One refused input. The name also becomes the test's name through the lambda at the end of the
// suite, so it must be unique and made of characters that GoogleTest accepts in a name.
struct BadHands {
    const char* name;
    const char* json;
    const char* error;  // what the message must hold
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadHands& c, std::ostream* os) {
    *os << c.name;
}

class HandsFileTest : public testing::TestWithParam<BadHands> {};

TEST_P(HandsFileTest, IsRefusedNamingFilePathAndExpectation) {
    // Starts with one element so that the size check at the end can tell an untouched list from
    // one that was cleared or added to.
    std::vector<HandsKind> out(1);
    std::string error;
    EXPECT_FALSE(game::ParseHandsKinds(GetParam().json, "h.json", out, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // rfind with position 0 can match at the very start alone, so this checks that the message
    // begins with the file name.
    EXPECT_EQ(error.rfind("h.json: ", 0), 0u) << error;
    EXPECT_EQ(out.size(), 1u) << "a refused file leaves the list as it was";
}

// Adjacent string literals are joined by the compiler, so the argument must be a literal that
// starts with a comma. It lands after "pause", inside the single kind's object, which keeps the
// required keys valid and leaves the added key as the one thing to refuse.
#define KIND(rest) \
    R"({"hands": [{"name": "a", "hold": {"mean": 0.5}, "pause": {"median": 1})" rest "}]}"
// Paths count list entries from 0, and a rule about two values is reported at the later one:
// chances of 0.6 and 0.6 sum to 1.2 and are refused at "late", and a repeated name is refused at
// /hands/1.
INSTANTIATE_TEST_SUITE_P(
    Bad, HandsFileTest,
    testing::Values(
        BadHands{"NotJson", "[", "expected JSON text"},
        BadHands{"NoList", R"({"hands": {}})", "/hands: expected a list"},
        BadHands{"NoName", R"({"hands": [{"hold": {"mean": 1}, "pause": {"median": 1}}]})",
                 "/hands/0/name: expected a name"},
        BadHands{"NoHold", R"({"hands": [{"name": "a", "pause": {"median": 1}}]})",
                 "/hands/0/hold: expected a value (it is required)"},
        BadHands{"NoMeanHold", R"({"hands": [{"name": "a", "hold": {}, "pause": {"median": 1}}]})",
                 "/hands/0/hold/mean: expected a value"},
        BadHands{"MisspeltKey", KIND(R"(, "hold ": 1)"), "/hands/0/hold : expected no such key"},
        BadHands{"NegativeHold",
                 R"({"hands": [{"name": "a", "hold": {"mean": -0.1}, "pause": {"median": 1}}]})",
                 "/hands/0/hold/mean: expected a number from 0 to 60 seconds"},
        BadHands{
            "MaxBelowMin",
            R"({"hands": [{"name": "a", "hold": {"mean": 0.5, "min": 0.4, "max": 0.3}, "pause": {"median": 1}}]})",
            "/hands/0/hold/max: expected at least min"},
        BadHands{"ReversedRange", KIND(R"(, "late": {"chance": 0.1, "hold": [1.4, 0.9]})"),
                 "/hands/0/late/hold: expected [low, high]"},
        BadHands{"ChanceAboveOne", KIND(R"(, "early": {"chance": 1.5, "hold": [0.1, 0.2]})"),
                 "/hands/0/early/chance: expected a number from 0 to 1"},
        BadHands{
            "ChancesOverOne",
            KIND(
                R"(, "early": {"chance": 0.6, "hold": [0.1, 0.2]}, "late": {"chance": 0.6, "hold": [1, 2]})"),
            "/hands/0/late/chance: expected at most 1 less the early chance"},
        BadHands{
            "LongPauseWithoutSeconds",
            R"({"hands": [{"name": "a", "hold": {"mean": 0.5}, "pause": {"median": 1, "long": {"chance": 0.1}}}]})",
            "/hands/0/pause/long/seconds: expected a value"},
        BadHands{"OffScreen", KIND(R"(, "touch": {"at": [540, 2500]})"),
                 "/hands/0/touch/at: expected [x, y] pixels within 1080 x 1920"},
        BadHands{
            "TwiceTheName",
            R"({"hands": [{"name": "a", "hold": {"mean": 1}, "pause": {"median": 1}}, {"name": "a", "hold": {"mean": 1}, "pause": {"median": 1}}]})",
            "/hands/1/name: expected a name no other kind has"}),
    [](const testing::TestParamInfo<BadHands>& info) { return info.param.name; });
#undef KIND

TEST(HandsFile, KeysLeftOutKeepTheKindsOwnValues) {
    std::vector<HandsKind> out;
    std::string error;
    ASSERT_TRUE(game::ParseHandsKinds(
        R"({"hands": [{"name": "a", "hold": {"mean": 0.3}, "pause": {"median": 2, "max": 9}}]})",
        "h.json", out, error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    // Expected defaults are read from a default-built kind, not written out as numbers, so
    // changing a default in HandsKind does not break this test.
    const HandsKind plain;
    EXPECT_FLOAT_EQ(out[0].hold.mean, 0.3f);
    EXPECT_FLOAT_EQ(out[0].hold.spread, plain.hold.spread);
    EXPECT_FLOAT_EQ(out[0].pause.median, 2);
    EXPECT_FLOAT_EQ(out[0].pause.max, 9);
    EXPECT_FLOAT_EQ(out[0].pause.min, plain.pause.min);
    EXPECT_EQ(out[0].early.chance, 0);
    EXPECT_EQ(out[0].touch.x, plain.touch.x);
}

}  // namespace
