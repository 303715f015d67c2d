// The force gauge: shown at the touch point, needle turned by the charge, closed at level end.
#include <gtest/gtest.h>

#include "game/hammer/ForceGradient.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "support/World.h"

using namespace engine;
using game::ForceGradient;
using game::Hammer;
using game::LevelManager;
using testing_support::World;

namespace {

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
        view->SetActive(false);
        w.Tick();
        // The tests raise the charge themselves; the hammer's own frame would report 0.
        hammer->SetEnabled(false);
        level->SetEnabled(false);
    }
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
    for (Case c : {Case{0, 90}, Case{0.25f, 45}, Case{0.5f, 0}, Case{1, -90}, Case{1.5f, -90},
                   Case{-0.5f, 90}}) {
        hammer->OnHammerChargingEvent.Raise(c.charge);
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
    w.Tick(3);
    EXPECT_EQ(anchor->Position(), (Vec3{200, 300, 0}));
    w.Release({700, 900});
    w.Tick();
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(ForceGradientTest, NeedleTurnsWhileHiddenSoThePressShowsTheCurrentCharge) {
    ASSERT_FALSE(view->ActiveSelf());
    hammer->OnHammerChargingEvent.Raise(0.75f);
    w.Press();
    w.Tick();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_NEAR(NeedleAngle(), -45, 1e-3f);
}

TEST_F(ForceGradientTest, NoGaugeAfterTheLevelEnds) {
    w.Press();
    w.Tick();
    ASSERT_TRUE(view->ActiveSelf());
    level->OnLevelEnd.Raise();
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_FALSE(gauge->CanShow());
    w.Release();
    w.Tick();
    w.Tap(3, {100, 100});
    w.Press();
    w.Tick();
    EXPECT_FALSE(view->ActiveSelf());
}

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
    ASSERT_GT(force, 0.3f);
    EXPECT_TRUE(Approximately(needle->LocalRotation(), Quat::Euler(0, 0, 90 - 180 * force)));
}

TEST(ForceGradientLone, MissingViewIsIgnored) {
    World w;
    w.Build([&] { w.CreateUI("Gauge")->AddComponent<ForceGradient>(); });
    w.Tap();
    w.Tick();
    SUCCEED();
}

}  // namespace
