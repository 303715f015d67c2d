// The hammer controller: the events of whole strikes in order, the charge and its reset, what
// ending the level switches off, and how contacts are judged.
#include <gtest/gtest.h>

#include <algorithm>

#include "HammerFixture.h"

using namespace engine;
using hammer_test::HammerWorld;
using Events = std::vector<std::string>;

namespace {

// Charging is reported on every processed frame, so it shows where each frame begins.
TEST(HammerStrikeTest, StrikeOnANailFromFingerDownToReset) {
    HammerWorld h;
    h.events.clear();
    h.Press();    // force 0.25
    h.w.Tick();   // 0.5
    h.Release();  // the strike starts; the reset is due 0.75 s later
    h.Contact();  // the downswing meets the nail
    EXPECT_TRUE(h.hammer->IsHitted());
    h.w.Tick(4);  // bottom of the swing after 0.5 s, reset after 0.75 s
    EXPECT_EQ(h.events, (Events{
                            "StartCharging", "Charging(0.25)",                     //
                            "Charging(0.5)",                                       //
                            "Charging(0.5)", "HitForce(0.5)", "DefaultHit",        //
                            "Apply(0.5)", "Sucess(Nail)", "GoodHit(Nail)",         //
                            "DefaultHitHittable(Nail)",                            //
                            "Charging(0.5)",                                       //
                            "Charging(0.5)",                                       //
                            "Charging(0.5)", "FinalHitCharging(0.5)", "HitFully",  //
                            "Charging(0)",                                         //
                        }));
    EXPECT_FALSE(h.hammer->IsHitted());
    EXPECT_EQ(h.hammer->ForcePercent(), 0);
}

TEST(HammerStrikeTest, StrikeThatMeetsNothingIsReportedMissedAtTheBottom) {
    HammerWorld h;
    h.events.clear();
    h.Press();
    h.Release();
    h.w.Tick(4);
    EXPECT_EQ(h.events, (Events{
                            "StartCharging", "Charging(0.25)",                       //
                            "Charging(0.25)", "HitForce(0.25)", "DefaultHit",        //
                            "Charging(0.25)",                                        //
                            "Charging(0.25)", "Missed",                              //
                            "Charging(0.25)", "FinalHitCharging(0.25)", "HitFully",  //
                            "Charging(0)",                                           //
                        }));
}

TEST(HammerStrikeTest, WeakBlowIsAnnouncedAsFailed) {
    HammerWorld h;
    h.Press();
    h.Release();
    h.events.clear();
    h.Contact();
    EXPECT_EQ(h.events,
              (Events{"Apply(0.25)", "Fail(Nail)", "BadHit(Nail)", "DefaultHitHittable(Nail)"}));
}

TEST(HammerStrikeTest, SafeHitAnnouncesInItsOwnOrder) {
    HammerWorld h;
    h.events.clear();
    h.hammer->SafeHit(&h.nail->transform(), h.nail);
    EXPECT_EQ(h.events, (Events{"Safe(Nail)", "SafeHit(Nail)", "DefaultHitHittable(Nail)"}));
}

TEST(HammerChargeTest, ForceClimbsWithHeldTimeAndStopsAtOne) {
    HammerWorld h;
    h.Press();
    h.w.Tick(6);  // 1.75 s of charge for a 1 s climb
    EXPECT_EQ(h.hammer->ForcePercent(), 1);
    h.events.clear();
    h.Release();
    EXPECT_EQ(h.events, (Events{"Charging(1)", "HitForce(1)", "DefaultHit"}));
}

TEST(HammerChargeTest, SecondPressBeforeTheResetChargesOnAndTheResetReportsTheNewCharge) {
    HammerWorld h;
    h.Press();
    h.w.Tick();
    h.Release();  // strike with 0.5; reset due three frames later
    h.events.clear();
    h.Press();   // charges on from 0.5: 0.75
    h.w.Tick();  // 1
    h.w.Tick();  // the reset fires in the middle of the new charge
    h.w.Tick();  // the charge starts over from 0
    EXPECT_EQ(h.events, (Events{
                            "StartCharging", "Charging(0.75)",                 //
                            "Charging(1)", "Missed",                           //
                            "Charging(1)", "FinalHitCharging(1)", "HitFully",  //
                            "Charging(0.25)",                                  //
                        }));
}

// The charge climbs to full over the charge time, and charging and the reset after a release
// run on scaled time, as in the slow motion of the final blow: half speed charges half as far
// and resets twice as late; a stopped clock holds both.
TEST(HammerChargeTest, ChargeClimbsOverItsTimeAndRunsOnScaledTime) {
    struct Case {
        float timeScale, maxForceTime;
        float charged;      // after the press frame and one more, of 0.25 s each
        int framesToReset;  // after the release frame; 0 for none within 20
    };
    for (Case c : {Case{1, 1, 0.5f, 3}, Case{1, 2, 0.25f, 3}, Case{1, 0.4f, 1, 3},
                   Case{0.5f, 1, 0.25f, 6}, Case{0, 1, 0, 0}}) {
        HammerWorld::Setup setup;
        setup.maxForceTime = c.maxForceTime;
        HammerWorld h(setup);
        int resetAt = 0;
        int frame = 0;
        h.hammer->OnHammerFinalHitChargingEvent.Add([&](float) { resetAt = frame; });
        h.w.engine.time().timeScale = c.timeScale;
        h.Press();
        h.w.Tick();
        EXPECT_FLOAT_EQ(h.hammer->ForcePercent(), c.charged)
            << c.timeScale << " / " << c.maxForceTime;
        h.Release();
        for (frame = 1; frame <= 20 && resetAt == 0; ++frame)
            h.w.Tick();
        EXPECT_EQ(resetAt, c.framesToReset) << c.timeScale << " / " << c.maxForceTime;
    }
}

TEST(HammerChargeTest, TwoReleasesWithinTheResetTimeLeaveTwoResetsPending) {
    HammerWorld h;
    std::vector<float> resets;
    int fully = 0;
    h.hammer->OnHammerFinalHitChargingEvent.Add([&](float f) { resets.push_back(f); });
    h.hammer->OnHammerHitFullyEvent.Add([&] { ++fully; });
    h.Press();
    h.Release();  // first reset due three frames from here
    h.Press();
    h.Release();
    h.w.Tick(4);
    // The first reset finds the second strike's charge and zeroes it; the second finds 0.
    EXPECT_EQ(resets, (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(fully, 2);
}

// Either panel ends play: the hammer no longer charges or strikes, but a swing already under
// way still judges what it meets.
TEST(HammerControlTest, LevelEndOrLossTurnsControlOffButContactsAndAnnouncementsGoOn) {
    for (void (game::LevelManager::*decide)() :
         {&game::LevelManager::EndLevel, &game::LevelManager::LooseLevel}) {
        HammerWorld h;
        (h.level->*decide)();
        EXPECT_FALSE(h.hammer->CanControl());
        h.events.clear();
        h.Press();
        h.w.Tick();
        h.Release();
        h.w.Tick(3);
        EXPECT_TRUE(h.events.empty());
        EXPECT_EQ(h.hammer->ForcePercent(), 0);

        h.Contact();
        h.hammer->DefaultHit();
        EXPECT_EQ(h.events,
                  (Events{"Apply(0)", "Fail(Nail)", "BadHit(Nail)", "DefaultHitHittable(Nail)"}));
    }
}

TEST(HammerContactTest, OnlyAHittableOnTheCollidersOwnObjectIsStruck) {
    HammerWorld h;
    GameObject* parent = h.w.Create("Parent");
    auto* onParent = parent->AddComponent<hammer_test::TestNail>();
    onParent->trace = &h.events;
    GameObject* child = h.w.Create("Child", parent);
    auto* childCollider = child->AddComponent<hammer_test::TestCollider>();
    h.events.clear();
    h.hammer->OnTriggerEnter(*childCollider);
    EXPECT_TRUE(h.events.empty());
    EXPECT_FALSE(h.hammer->IsHitted());
}

TEST(HammerContactTest, ErrorFromTheHittableReachesTheEngineAndLeavesTheFlag) {
    HammerWorld h;
    h.nail->fails = true;
    EXPECT_THROW(h.Contact(), std::logic_error);
    EXPECT_FALSE(h.hammer->IsHitted());
}

TEST(HammerContactTest, PartialForceWhileHeldAndEveryHittableJudgedSeparately) {
    HammerWorld h;
    auto* second = h.w.Create("Second")->AddComponent<hammer_test::TestNail>();
    second->trace = &h.events;
    auto* secondCollider = second->gameObject().AddComponent<hammer_test::TestCollider>();
    h.Press();
    h.w.Tick();  // 0.5, still held
    h.events.clear();
    h.Contact();
    h.hammer->OnTriggerEnter(*secondCollider);
    EXPECT_EQ(h.events, (Events{
                            "Apply(0.5)", "Sucess(Nail)", "GoodHit(Nail)",      //
                            "DefaultHitHittable(Nail)",                         //
                            "Apply(0.5)", "Sucess(Second)", "GoodHit(Second)",  //
                            "DefaultHitHittable(Second)",                       //
                        }));
}

// One release, one verdict, whatever the timing: a reset that falls inside the downswing
// clears the hit flag, yet the swing that struck is not also reported missed, and a contact
// after the reset is still a blow of the released force, not of 0.
TEST(HammerContactTest, ResetInsideTheDownswingNeitherAddsAMissNorWeakensTheBlow) {
    HammerWorld::Setup s;
    s.forceResetTime = 0.25f;
    HammerWorld h(s);
    h.Press();
    h.w.Tick();  // 0.5
    h.Release();
    h.Contact();
    h.events.clear();
    h.w.Tick(2);
    EXPECT_EQ(h.events,
              (Events{"Charging(0.5)", "FinalHitCharging(0.5)", "HitFully", "Charging(0)"}));

    HammerWorld late(s);
    late.Press();
    late.w.Tick();
    late.Release();
    late.w.Tick();  // the reset has fired; the head is still on its way down
    late.events.clear();
    late.Contact();
    late.w.Tick();  // the bottom
    EXPECT_EQ(late.events, (Events{"Apply(0.5)", "Sucess(Nail)", "GoodHit(Nail)",
                                   "DefaultHitHittable(Nail)", "Charging(0)"}));
}

// What the head meets after the bottom of its swing is no blow: the nail that walks into the
// rising head after a miss is neither struck nor judged, and the swing keeps its one verdict.
TEST(HammerContactTest, TheRisingHeadStrikesNothingUntilTheSwingIsBackAtRest) {
    HammerWorld h;
    h.Press();
    h.Release();
    h.w.Tick(2);  // the bottom after 0.5 s: a miss
    h.events.clear();
    h.Contact();  // the rising head meets the nail
    EXPECT_TRUE(h.events.empty());
    EXPECT_FALSE(h.hammer->IsHitted());
    h.w.Tick(2);  // back at rest
    EXPECT_FALSE(h.animator->IsAnimating());
    h.Contact();  // a hammer at rest judges what it meets, as before the first release
    EXPECT_EQ(h.events.back(), "DefaultHitHittable(Nail)");
}

// A new release starts a new swing, with its own verdict: a strike released during the
// return of a miss judges the nail it meets.
TEST(HammerContactTest, AReleaseDuringTheReturnStrikesAgain) {
    HammerWorld h;
    h.Press();
    h.Release();
    h.w.Tick(2);  // the first swing's miss
    h.Press();
    h.Release();  // during the return
    h.events.clear();
    h.Contact();
    h.w.Tick(2);
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "DefaultHitHittable(Nail)"), 1);
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "Missed"), 0);
}

TEST(HammerDebugTest, ReleaseForceIsLoggedBeforeTheStrikeStarts) {
    HammerWorld::Setup s;
    s.debugForce = true;
    HammerWorld h(s);
    LogCapture log;
    size_t linesAtStrike = 0;
    h.hammer->OnHammerDefaultHitEvent.Add([&] { linesAtStrike = log.Lines().size(); });
    h.Press();
    h.w.Tick();
    h.Release();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "0.5");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(linesAtStrike, 1u);
}

TEST(HammerDebugTest, NoForceLinesWithoutTheFlag) {
    HammerWorld h;
    LogCapture log;
    h.Press();
    h.Release();
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace

namespace {

// A window's events carry their times: a hold of 0.6 s charges 0.6 whatever the frames, here
// 0.25 s ones that neither the press nor the release lines up with.
TEST(HammerChargeTest, ATimedHoldChargesItsRealDuration) {
    HammerWorld h;
    h.events.clear();
    InputState& in = h.w.engine.input();
    double start = h.w.engine.time().realTime;
    auto frame = [&] {
        in.SetFrameSpan(start, start + 0.25);
        h.w.Tick();
        start += 0.25;
    };
    in.Queue({PointerEvent::Kind::Down, {540, 960}, start + 0.2});
    frame();
    frame();
    frame();
    in.Queue({PointerEvent::Kind::Up, {540, 960}, start + 0.05});
    frame();
    ASSERT_EQ(h.events.size(), 7u);
    EXPECT_EQ(h.events[4], "Charging(0.6)");
    EXPECT_EQ(h.events[5], "HitForce(0.6)");
}

TEST(HammerChargeTest, ACancelledPressDropsTheChargeWithoutABlow) {
    HammerWorld h;
    h.events.clear();
    h.Press();
    h.w.Tick();
    h.w.engine.input().Queue({PointerEvent::Kind::Cancel, {540, 960}});
    h.w.Tick(5);
    EXPECT_EQ(h.events, (Events{
                            "StartCharging", "Charging(0.25)",  //
                            "Charging(0.5)",                    //
                            "ChargeCancelled", "Charging(0)",   //
                            "Charging(0)", "Charging(0)",       //
                            "Charging(0)", "Charging(0)",       //
                        }));
    EXPECT_EQ(h.hammer->ForcePercent(), 0);
    // The finger's lift after the cancel strikes nothing either; the next press charges anew.
    h.Release();
    h.Press();
    h.Release();
    EXPECT_EQ(h.events.back(), "DefaultHit");
    EXPECT_EQ(h.events[h.events.size() - 2], "HitForce(0.25)");
}

}  // namespace

namespace {

// A release handed over a frame late takes back what that frame counted past it; a hold well
// past full still strikes at full, not at full minus the correction.
TEST(HammerChargeTest, ALateReleaseOfAFullChargeStrikesAtFull) {
    HammerWorld h;
    h.events.clear();
    InputState& in = h.w.engine.input();
    double start = h.w.engine.time().realTime;
    auto frame = [&] {
        in.SetFrameSpan(start, start + 0.25);
        h.w.Tick();
        start += 0.25;
    };
    in.Queue({PointerEvent::Kind::Down, {540, 960}, start});
    for (int i = 0; i < 6; ++i)
        frame();
    in.Queue({PointerEvent::Kind::Up, {540, 960}, start - 0.2});  // 1.3 s held
    frame();
    EXPECT_EQ(h.events[h.events.size() - 2], "HitForce(1)");
}

}  // namespace
