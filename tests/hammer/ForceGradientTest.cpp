// The force gauge: shown at the touch point, needle turned by the charge, closed at level end;
// its marks stand at the targets' thresholds and a release is held in the colour it earned.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/hammer/ForceGradient.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/targets/HittableBonus.h"
#include "game/targets/HittableWithForce.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::ForceGradient;
using game::Hammer;
using game::LevelManager;
using testing_support::World;

namespace {

// The gauge is driven here by raised events and by the world's touches, with the hammer and the
// level manager switched off once the scene has begun. The anchor that the gauge moves and the
// view that it shows are the same object, so a test can check the place on one and the visibility
// on the other.
struct ForceGradientTest : ::testing::Test {
    World w;
    Hammer* hammer = nullptr;
    LevelManager* level = nullptr;
    ForceGradient* gauge = nullptr;
    GameObject* view = nullptr;
    RectTransform* needle = nullptr;
    RectTransform* anchor = nullptr;

    ForceGradientTest() {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            hammer = w.Create("Hammer")->AddComponent<Hammer>();
            GameObject* canvas = w.CreateUI("Canvas");
            anchor = static_cast<RectTransform*>(&w.CreateUI("Anchor", canvas)->transform());
            view = &anchor->gameObject();
            needle = static_cast<RectTransform*>(&w.CreateUI("Needle", view)->transform());
            gauge = w.CreateUI("Gauge", canvas)->AddComponent<ForceGradient>();
            SetField(*gauge, "_targetToRotate", Handle<RectTransform>(needle));
            SetField(*gauge, "_baseView", Handle<GameObject>(view));
            SetField(*gauge, "_toChangePosition", Handle<RectTransform>(anchor));
        });
        // Hidden before the first tick, so that a view found active later was opened by the press
        // under test and not left on by the setup.
        view->SetActive(false);
        w.Tick();
        // The tests raise the charge themselves; the hammer's own frame would report 0.
        hammer->SetEnabled(false);
        level->SetEnabled(false);
    }
    // The engine gives Euler angles from 0 to 360, so a needle at -90 reads as 270 and is brought
    // back by 270 - 360. The checks on x and y catch a tilt out of the dial's plane, which z alone
    // would not show.
    float NeedleAngle() const {
        // Signed, about the view axis only.
        const Vec3 e = needle->LocalEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        return e.z > 180 ? e.z - 360 : e.z;
    }
};

TEST_F(ForceGradientTest, NeedleTurnsFromPlusToMinusNinetyWithTheCharge) {
    struct Case {
        float charge, degrees;
    };
    // The angle is 90 - 180 * charge, so 0.25 gives 90 - 45 = 45. The last two cases lie outside
    // 0..1: unclamped, 1.5 would give -180 and -0.5 would give 180, but the needle has to stop at
    // the ends of the dial.
    for (Case c : {Case{0, 90}, Case{0.25f, 45}, Case{0.5f, 0}, Case{1, -90}, Case{1.5f, -90},
                   Case{-0.5f, 90}}) {
        Raise(hammer->OnHammerChargingEvent, c.charge);
        EXPECT_NEAR(NeedleAngle(), c.degrees, 1e-3f) << c.charge;
    }
}

TEST_F(ForceGradientTest, ShownWhereTheFingerWentDownAndHiddenOnRelease) {
    w.Press({200, 300});
    w.Tick();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(anchor->Position(), (Vec3{200, 300, 0}));
    // It stays where the finger went down.
    w.Move({700, 900});
    // Several frames pass after the move, so a gauge that followed the finger frame by frame would
    // be caught here.
    w.Tick(3);
    EXPECT_EQ(anchor->Position(), (Vec3{200, 300, 0}));
    w.Release({700, 900});
    w.Tick();
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(ForceGradientTest, NeedleTurnsWhileHiddenSoThePressShowsTheCurrentCharge) {
    ASSERT_FALSE(view->ActiveSelf());
    // 0.75 turns the needle to 90 - 135 = -45 while its parent view is still inactive. Nothing
    // raises the charge again before the check, so a gauge that skipped the needle while hidden
    // would open at a stale angle.
    Raise(hammer->OnHammerChargingEvent, 0.75f);
    w.Press();
    w.Tick();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_NEAR(NeedleAngle(), -45, 1e-3f);
}

TEST_F(ForceGradientTest, NoGaugeAfterTheLevelEnds) {
    w.Press();
    w.Tick();
    ASSERT_TRUE(view->ActiveSelf());
    // The level ends with the finger still down, so the gauge has to close by itself, without
    // waiting for the release.
    Raise(level->OnLevelEnd);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_FALSE(gauge->CanShow());
    // The release, a whole tap and a fresh press each get a chance to open the gauge again; the
    // end of the level has to outlast them all.
    w.Release();
    w.Tick();
    w.Tap(3, {100, 100});
    w.Press();
    w.Tick();
    EXPECT_FALSE(view->ActiveSelf());
}

// The hammer stays enabled here, unlike in the fixture above, so the charge takes the real road
// from the press through the hammer's event to the needle. No object to move is set, so the gauge
// also has to work without one.
TEST(ForceGradientWithHammer, NeedleFollowsTheHammersOwnCharge) {
    World w;
    Hammer* hammer = nullptr;
    RectTransform* needle = nullptr;
    w.Build([&] {
        w.Create("Level")->AddComponent<LevelManager>();
        hammer = w.Create("Hammer")->AddComponent<Hammer>();
        SetField(*hammer, "_maxForceTime", 1.0f);
        GameObject* view = w.CreateUI("View");
        needle = static_cast<RectTransform*>(&w.CreateUI("Needle", view)->transform());
        ForceGradient* gauge = w.CreateUI("Gauge")->AddComponent<ForceGradient>();
        SetField(*gauge, "_targetToRotate", Handle<RectTransform>(needle));
        SetField(*gauge, "_baseView", Handle<GameObject>(view));
    });
    w.Press();
    w.Tick(30);
    const float force = hammer->ForcePercent();
    // Rules out a pass with nothing charged: at force 0 the needle would match its starting end of
    // 90 degrees without proving that it follows. At 0.3 it is already at 90 - 54 = 36.
    ASSERT_GT(force, 0.3f);
    EXPECT_TRUE(Approximately(needle->LocalRotation(), Quat::Euler(0, 0, 90 - 180 * force)));
}

// Without a view the gauge has nothing to show or hide, but its needle still follows the
// charge, through presses and releases, and nothing is reported as wrong.
TEST(ForceGradientLone, MissingViewIsIgnored) {
    World w;
    Hammer* hammer = nullptr;
    RectTransform* needle = nullptr;
    w.Build([&] {
        w.Create("Level")->AddComponent<LevelManager>();
        hammer = w.Create("Hammer")->AddComponent<Hammer>();
        needle = static_cast<RectTransform*>(&w.CreateUI("Needle")->transform());
        ForceGradient* gauge = w.CreateUI("Gauge")->AddComponent<ForceGradient>();
        SetField(*gauge, "_targetToRotate", Handle<RectTransform>(needle));
        // A hold time is set so that the release below would start a hold if the gauge did not
        // first need a view for it.
        SetField(*gauge, "_releaseHoldTime", 0.4f);
    });
    w.Tick();
    hammer->SetEnabled(false);  // the test raises the charge itself
    LogCapture log;
    w.Press();
    w.Tick();
    Raise(hammer->OnHammerChargingEvent, 0.25f);
    EXPECT_TRUE(Approximately(needle->LocalRotation(), Quat::Euler(0, 0, 45)));
    w.Release();
    w.Tick();
    // If this release were held, the needle would stay at 90 - 162 = -72 and ignore the next
    // charge. The 0.75 raised right after has to turn it to -45 at once.
    Raise(hammer->OnHammerHitForceEvent, 0.9f);  // no view to hold the release in
    Raise(hammer->OnHammerChargingEvent, 0.75f);
    EXPECT_TRUE(Approximately(needle->LocalRotation(), Quat::Euler(0, 0, -45)));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace

// The dial with its marks and the release reading, as the level sets it up: two target
// templates with their thresholds, a mark and a colour for each, a weak colour and a hold.
struct GaugeReadingTest : ::testing::Test {
    static constexpr float kHold = 0.4f;
    // The four colours differ, so the needle's colour alone tells which reading the gauge gave.
    // The charging colour is set only on the needle's image and in no field of the gauge, which
    // therefore has to pick it up there to restore it after a hold.
    const Rgba kCharge{1, 1, 1, 1};
    const Rgba kWeak{1, 0, 0, 1};
    const Rgba kGood{0, 1, 0, 1};
    const Rgba kGold{1, 1, 0, 1};

    World w;
    Hammer* hammer = nullptr;
    LevelManager* level = nullptr;
    ForceGradient* gauge = nullptr;
    GameObject* view = nullptr;
    RectTransform* needle = nullptr;
    Image* needleImage = nullptr;
    RectTransform* nailMark = nullptr;
    RectTransform* goldMark = nullptr;
    game::HittableWithForce* nail = nullptr;
    game::HittableWithForce* gold = nullptr;

    // The templates are listed gold first: the reading must not depend on their order.
    explicit GaugeReadingTest(float nailForce = 0.45f, float goldForce = 0.75f) {
        // The templates get their thresholds before the scene is built, so the values are in place
        // when the gauge begins and sets its marks.
        GameObject* nailTemplate = w.engine.templates().CreateObject("Nail");
        nail = nailTemplate->AddComponent<game::HittableWithForce>();
        nail->SetGoodForce(nailForce);
        GameObject* goldTemplate = w.engine.templates().CreateObject("GoldenNail");
        gold = goldTemplate->AddComponent<game::HittableBonus>();
        gold->SetGoodForce(goldForce);
        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            hammer = w.Create("Hammer")->AddComponent<Hammer>();
            SetField(*hammer, "_maxForceTime", 1.0f);
            GameObject* canvas = w.CreateUI("Canvas");
            view = w.CreateUI("View", canvas);
            GameObject* needleObject = w.CreateUI("Needle", view);
            needle = static_cast<RectTransform*>(&needleObject->transform());
            needleImage = needleObject->AddComponent<Image>();
            needleImage->color = kCharge;
            nailMark = static_cast<RectTransform*>(&w.CreateUI("NailMark", view)->transform());
            goldMark = static_cast<RectTransform*>(&w.CreateUI("GoldMark", view)->transform());
            gauge = w.CreateUI("Gauge", canvas)->AddComponent<ForceGradient>();
            SetField(*gauge, "_targetToRotate", Handle<RectTransform>(needle));
            SetField(*gauge, "_baseView", Handle<GameObject>(view));
            SetField(*gauge, "_toChangePosition",
                     Handle<RectTransform>(static_cast<RectTransform*>(&view->transform())));
            // The three lists go together by index: entry 0 is the golden template, its mark and
            // its colour, and entry 1 the nail's. Changing the order of one list alone would give
            // a target the other's mark or colour.
            SetField(*gauge, "_thresholdTemplates",
                     std::vector<TemplateRef>{{"GoldenNail", Handle<GameObject>(goldTemplate)},
                                              {"Nail", Handle<GameObject>(nailTemplate)}});
            SetField(*gauge, "_thresholdMarks",
                     std::vector<Handle<RectTransform>>{Handle<RectTransform>(goldMark),
                                                        Handle<RectTransform>(nailMark)});
            SetField(*gauge, "_thresholdColors", std::vector<Rgba>{kGold, kGood});
            SetField(*gauge, "_weakColor", kWeak);
            SetField(*gauge, "_releaseHoldTime", kHold);
        });
        view->SetActive(false);
        w.Tick();
    }
    // Same wrap as in the first fixture: the golden mark at -45 comes back from the engine as 315.
    static float Angle(const RectTransform* t) {
        const float z = t->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Holds for about `seconds` and lets go; returns the force the hammer released.
    float Strike(float seconds) {
        w.Press();
        w.TickSeconds(seconds);
        w.Release();
        w.Tick();
        // The force is read back from the needle, so it is what the player sees. -1 lies outside
        // the range of forces and tells the caller that no release is being held.
        return gauge->IsHoldingRelease() ? ReleasedForce() : -1;
    }
    // Inverts 90 - 180 * force: a needle at -45 gives (90 + 45) / 180 = 0.75.
    float ReleasedForce() const { return (90 - Angle(needle)) / 180; }
};

TEST_F(GaugeReadingTest, MarksStandAtTheTemplatesThresholds) {
    // 0.45 puts the nail's mark at 90 - 81 = 9 degrees, and 0.75 puts the golden one at -45.
    EXPECT_NEAR(Angle(nailMark), 90 - 180 * 0.45f, 1e-3f);
    EXPECT_NEAR(Angle(goldMark), 90 - 180 * 0.75f, 1e-3f);
    EXPECT_EQ(gauge->Thresholds(), (std::vector<float>{0.75f, 0.45f}));
}

// A template retuned in the data moves its mark, with nothing copied into the gauge.
struct RetunedGauge : GaugeReadingTest {
    // The marks now belong at 36 and -72 degrees, away from the default 9 and -45, so fixed angles
    // in the gauge would fail.
    RetunedGauge() : GaugeReadingTest(0.3f, 0.9f) {}
};

TEST_F(RetunedGauge, MarksFollowTheTemplates) {
    EXPECT_NEAR(Angle(nailMark), 90 - 180 * 0.3f, 1e-3f);
    EXPECT_NEAR(Angle(goldMark), 90 - 180 * 0.9f, 1e-3f);
}

TEST_F(GaugeReadingTest, ReleaseHoldsTheForceInTheColourOfTheThresholdItBeat) {
    struct Case {
        float hold;  // seconds the finger stays down
        const char* says;
    };
    // With a full charge taking one second, these holds land well between the thresholds 0.45 and
    // 0.75, so a frame more or less does not change the verdict.
    for (Case c : {Case{0.2f, "weak"}, Case{0.6f, "good"}, Case{0.9f, "gold"}}) {
        SCOPED_TRACE(c.says);
        const float released = Strike(c.hold);
        ASSERT_GE(released, 0) << "the gauge shows the release";
        EXPECT_TRUE(view->ActiveSelf());
        EXPECT_NEAR(released, hammer->ForcePercent(), 1e-3f);
        const Rgba expected = released > 0.75f ? kGold : released > 0.45f ? kGood : kWeak;
        EXPECT_EQ(needleImage->color, expected);
        // The expected colour is worked out from the released force, so a hammer that charged too
        // slowly would make all three cases weak and still pass. This ties each hold to the
        // verdict it was chosen for.
        EXPECT_EQ(std::string(c.says), expected == kGold   ? "gold"
                                       : expected == kGood ? "good"
                                                           : "weak");
        // It stays put while the hammer's charge drops back to 0 behind it...
        w.TickSeconds(kHold - 0.1f);
        EXPECT_TRUE(view->ActiveSelf());
        EXPECT_NEAR(ReleasedForce(), released, 1e-3f);
        // ...and then goes, leaving the needle at the charge and in the charging colour.
        w.TickSeconds(0.15f);
        // 0.3 s and then 0.15 s make 0.45 s, just past the hold of 0.4 s.
        EXPECT_FALSE(view->ActiveSelf());
        EXPECT_FALSE(gauge->IsHoldingRelease());
        EXPECT_EQ(needleImage->color, kCharge);
        EXPECT_NEAR(Angle(needle), 90 - 180 * hammer->ForcePercent(), 1e-3f);
    }
}

TEST_F(GaugeReadingTest, AForceOnAThresholdIsWeakAsTheTargetJudgesIt) {
    // The comparison is strict: exactly 0.45 does not beat the nail. 0.75 does not beat the golden
    // one but does beat the nail, so it reads as good. The second release arrives during the first
    // one's hold and has to replace its colour.
    Raise(hammer->OnHammerHitForceEvent, 0.45f);
    EXPECT_EQ(needleImage->color, kWeak);
    Raise(hammer->OnHammerHitForceEvent, 0.75f);
    EXPECT_EQ(needleImage->color, kGood);
}

TEST_F(GaugeReadingTest, APressDuringTheHoldTakesTheGaugeBackForTheNewCharge) {
    ASSERT_GT(Strike(0.6f), 0.45f);
    w.Tick(3);
    w.Press({300, 500});
    w.Tick();
    EXPECT_FALSE(gauge->IsHoldingRelease());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->transform().Position(), (Vec3{300, 500, 0}));
    EXPECT_EQ(needleImage->color, kCharge);
    EXPECT_NEAR(Angle(needle), 90 - 180 * hammer->ForcePercent(), 1e-3f);
    // The hold's end, when it comes, leaves the gauge of the new press alone.
    w.TickSeconds(kHold);
    // The first release's hold has run out by now. If the press had not cancelled it, its end
    // would hide the view under the finger.
    EXPECT_TRUE(view->ActiveSelf());
}

TEST_F(GaugeReadingTest, LevelEndDuringTheHoldHidesItForGood) {
    ASSERT_GT(Strike(0.6f), 0);
    Raise(level->OnLevelEnd);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(needleImage->color, kCharge);
    // A strike that lands after the end must not open a new hold, even with a force that beats
    // both thresholds.
    Raise(hammer->OnHammerHitForceEvent, 0.9f);
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(GaugeReadingTest, ListsOutOfStepAndATemplateWithoutAThresholdAreRefused) {
    // Returns the field paths in the order in which Validate reports them, and the comparison
    // below depends on that order.
    auto fields = [&] {
        Validation check;
        gauge->Validate(check);
        std::vector<std::string> names;
        for (const auto& p : check.problems)
            names.push_back(p.field);
        return names;
    };
    EXPECT_TRUE(fields().empty());
    GameObject* coin = w.engine.templates().CreateObject("Coin");
    // Three templates now face two marks and two colours, which gives one problem for each of
    // those lists. Entry 1 has no component with a threshold and entry 2 has no object, so both
    // are named by their zero-based index; entry 0 is valid and not reported.
    SetField(*gauge, "_thresholdTemplates",
             std::vector<TemplateRef>{{"Nail", Handle<GameObject>(&nail->gameObject())},
                                      {"Coin", Handle<GameObject>(coin)},
                                      {"Missing", {}}});
    EXPECT_EQ(fields(),
              (std::vector<std::string>{"_thresholdMarks", "_thresholdColors",
                                        "_thresholdTemplates/1", "_thresholdTemplates/2"}));
}
