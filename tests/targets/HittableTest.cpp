// How each kind of hittable judges a strike, what it reports, in which order, and when a
// struck nail stops being a target.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HitFixture.h"
#include "game/targets/Coin.h"
#include "game/targets/HittableBonus.h"
#include "game/targets/HittableGroup.h"
#include "game/targets/HittableWithForce.h"
#include "game/targets/OnHittableEvent.h"
#include "game/targets/SafeObjects.h"

using namespace engine;
using namespace targets_test;
using game::Hittable;

namespace {

using Journal = std::vector<std::string>;
// The first two words come from the probe's actions, the last three from the hammer's events, so
// comparing whole journals also checks that the actions run before the announcements.
const Journal kGood = {"default", "good", "success", "goodHittable", "defaultHittable"};
const Journal kFailed = {"default", "bad", "fail", "badHittable", "defaultHittable"};

enum class Kind { Nail, Bonus, Coin, Safe, Event, Group };

// One strike and the full journal it must leave. goodForce reaches only the Nail and Bonus kinds;
// the other rows pass 0 and Make ignores it.
struct Judgement {
    const char* name;
    Kind kind;
    float goodForce;
    float force;
    Journal expected;
};

// A hittable of the given kind with every action list it has bound to the probe.
Hittable* Make(HitWorld& h, Kind kind, float goodForce) {
    // Generic because nail and bonus are different types with the same field names. Add calls it
    // inside the build step, so the fields are set before the object's first frame.
    auto withForce = [&](auto& t) {
        SetField(t, "_goodForce", goodForce);
        SetField(t, "_defaultEvent", h.Calls("Default"));
        SetField(t, "_goodBeatEvent", h.Calls("Good"));
        SetField(t, "_badBeatEvent", h.Calls("Bad"));
    };
    switch (kind) {
        case Kind::Nail:
            return h.Add<game::HittableWithForce>("Nail", withForce);
        case Kind::Bonus:
            return h.Add<game::HittableBonus>("Bonus", withForce);
        case Kind::Coin:
            return h.Add<game::Coin>("Coin");
        case Kind::Safe:
            return h.Add<game::SafeObjects>("Safe");
        case Kind::Event:
            return h.Add<game::OnHittableEvent>(
                "Button", [&](auto& t) { SetField(t, "_onTriggerEnter", h.Calls("Fired")); });
        case Kind::Group:
            return h.Add<game::HittableGroup>("Group");
    }
    // Every enumerator returns above; this satisfies the compiler, and the test's null check would
    // catch a kind added without a case.
    return nullptr;
}

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const Judgement& j, std::ostream* os) {
    *os << j.name;
}

class JudgementTest : public ::testing::TestWithParam<Judgement> {};

TEST_P(JudgementTest, StrikeRunsActionsThenAnnounces) {
    const Judgement& c = GetParam();
    HitWorld h;
    Hittable* target = Make(h, c.kind, c.goodForce);
    ASSERT_NE(target, nullptr);
    // A group refuses a direct strike by throwing. The journal check below still runs, so it also
    // proves that nothing was announced before the throw.
    if (c.kind == Kind::Group)
        EXPECT_THROW(target->ApplyHammerHit(c.force), std::logic_error);
    else
        target->ApplyHammerHit(c.force);
    EXPECT_EQ(h.journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JudgementTest,
    ::testing::Values(Judgement{"ForceEqualToThresholdFails", Kind::Nail, 0.5f, 0.5f, kFailed},
                      Judgement{"ForceAboveThresholdSucceeds", Kind::Nail, 0.5f, 0.5001f, kGood},
                      Judgement{"ThresholdOneRefusesFullForce", Kind::Nail, 1.0f, 1.0f, kFailed},
                      Judgement{"DecoyFullForceBeatsThresholdBelowOne", Kind::Nail, 0.99f, 1.0f,
                                kGood},
                      Judgement{"ThresholdBelowZeroTakesForceZero", Kind::Nail, -0.1f, 0.0f, kGood},
                      Judgement{"BonusEqualFails", Kind::Bonus, 0.5f, 0.5f, kFailed},
                      Judgement{"BonusAboveSucceeds", Kind::Bonus, 0.5f, 0.75f, kGood},
                      Judgement{"CoinAnnouncesNothing", Kind::Coin, 0, 0.0f, {}},
                      Judgement{"SafeObjectIsASafeHit",
                                Kind::Safe,
                                0,
                                1.0f,
                                {"safe", "safeHittable", "defaultHittable"}},
                      Judgement{"EventObjectOnlyFiresItsActions", Kind::Event, 0, 0.3f, {"fired"}},
                      Judgement{"GroupThrowsAndAnnouncesNothing", Kind::Group, 0, 1.0f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only _goodForce is set, so the three unbound action lists add no words, and the hammer's three
// announcements still come, in their usual order.
TEST(HittableTest, AbsentActionListsAreSkipped) {
    HitWorld h;
    auto* nail =
        h.Add<game::HittableWithForce>("Nail", [](auto& t) { SetField(t, "_goodForce", 0.5f); });
    nail->ApplyHammerHit(1);
    EXPECT_EQ(h.journal, (Journal{"success", "goodHittable", "defaultHittable"}));
}

TEST(HittableTest, CoinStruckWithNoForceIsCollectedAndGone) {
    HitWorld h;
    auto* coin = h.Add<game::Coin>("Coin", [](auto& t) { SetField(t, "_coins", 3); });
    // The handle is taken before the strike because the coin's object is destroyed by the end of
    // the next tick; a handle can then be asked whether it is empty, where the raw pointer would
    // dangle.
    Handle<GameObject> object(&coin->gameObject());
    coin->ApplyHammerHit(0);
    // HitWorld set the count to 0, so 3 is exactly this coin's _coins, credited within the strike
    // itself before any tick.
    EXPECT_EQ(game::LevelProgress::Coins(), 3);
    h.w.Tick();
    EXPECT_TRUE(object.Empty());
}

TEST(HittableTest, SafeObjectStruckTwiceStaysAndChangesNoNumber) {
    HitWorld h;
    // Score and coins are given nonzero values so that the checks below would notice if a strike
    // credited either of them.
    auto* safe = h.Add<game::SafeObjects>("Safe", [](auto& t) {
        SetField(t, "_score", 10);
        SetField(t, "_coins", 2);
    });
    int score = h.progress->Score();
    for (int strike = 0; strike < 2; ++strike) {
        safe->ApplyHammerHit(1);
        // A frame passes after each strike, so a removal put off to the end of the frame would
        // show up as a missing second "safe".
        h.w.Tick();
    }
    EXPECT_EQ(std::count(h.journal.begin(), h.journal.end(), "safe"), 2);
    EXPECT_EQ(safe->gameObject().GetComponent<Hittable>(), safe);
    EXPECT_EQ(h.progress->Score(), score);
    EXPECT_EQ(game::LevelProgress::Coins(), 0);
}

// Strikes from inside a frame, as the hammer's trigger contacts arrive.
class Striker : public Component {
    ENGINE_COMPONENT(Striker)
public:
    std::function<void()> strike;
    void Update() override {
        if (strike)
            strike();
    }
};

// Removal of the Hittable waits for the end of the frame. Both contacts in the first frame are
// therefore judged, each failing with force 0 against 0.5, and the contact in the second frame
// finds nothing to judge.
TEST(HittableTest, StruckNailIsJudgedAgainInTheSameFrameAndNeverAfter) {
    HitWorld h;
    auto* nail =
        h.Add<game::HittableWithForce>("Nail", [](auto& t) { SetField(t, "_goodForce", 0.5f); });
    // Kept as a reference to the object, because the nail component is removed during the test
    // while its object stays.
    GameObject& object = nail->gameObject();
    auto* striker = h.Add<Striker>("Striker");
    // Two contacts through the hammer in one frame, at the hammer's idle force of 0.
    striker->strike = [&] {
        h.hammer->OnTriggerEnter(object.transform());
        h.hammer->OnTriggerEnter(object.transform());
        // From the next frame on there is one contact per frame. Keep this statement last: it
        // replaces the very function that is running, together with its captures.
        striker->strike = [&] { h.hammer->OnTriggerEnter(object.transform()); };
    };
    h.w.Tick();
    EXPECT_EQ(std::count(h.journal.begin(), h.journal.end(), "fail"), 2);
    EXPECT_EQ(object.GetComponent<Hittable>(), nullptr) << "removed at the end of the frame";
    h.w.Tick();
    EXPECT_EQ(std::count(h.journal.begin(), h.journal.end(), "fail"), 2);
    EXPECT_FALSE(object.IsDestroyed()) << "the driven-in nail stays in the scene";
}

}  // namespace
