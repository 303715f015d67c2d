// The aim circle: fade in, pulse on the scene clock, fade out, hide and reset the colour.
#include <gtest/gtest.h>

#include "engine/scene3d/MeshRenderer.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/presentation/AimCircle.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::AimCircle;
using game::Hammer;
using game::LevelManager;
using testing_support::World;

namespace {

constexpr Rgba kColor{1, 0.5f, 0.25f, 0.8f};
constexpr Vec3 kStartScale{1, 1, 1};
constexpr Vec3 kSwell{0.5f, 0.5f, 0};

struct AimCircleTest : ::testing::Test {
    World w;
    Hammer* hammer = nullptr;
    AimCircle* aim = nullptr;
    GameObject* circle = nullptr;
    MeshRenderer* sprite = nullptr;

    explicit AimCircleTest(Vec3 swell = kSwell, Vec3 startScale = kStartScale) {
        w.Build([&] {
            w.Create("Level")->AddComponent<LevelManager>();
            hammer = w.Create("Hammer")->AddComponent<Hammer>();
            circle = w.Create("Circle");
            circle->transform().SetLocalScale(startScale);
            sprite = circle->AddComponent<MeshRenderer>();
            aim = w.Create("Aim")->AddComponent<AimCircle>();
            SetField(*aim, "_targetCircle", Handle<Transform>(&circle->transform()));
            SetField(*aim, "_targetSprite", Handle<MeshRenderer>(sprite));
            SetField(*aim, "_speed", 2.0f);
            SetField(*aim, "_targetScaleDirection", swell);
        });
        sprite->material.SetColor(kColor);
        w.Tick();
        // Presses and releases are raised by the tests, so the hammer's own frame stays out.
        hammer->SetEnabled(false);
    }
    void Press() { Raise(hammer->OnHammerStartChargingEvent); }
    void Release() { Raise(hammer->OnHammerDefaultHitEvent); }
    size_t Routines() { return w.engine.routines().Count(); }
};

TEST_F(AimCircleTest, HiddenAtStartShownOnPressPulsingAfterTheFadeIn) {
    EXPECT_FALSE(circle->ActiveSelf());
    Press();
    EXPECT_TRUE(circle->ActiveSelf());
    w.TickSeconds(0.05f);
    EXPECT_EQ(circle->transform().LocalScale(), kStartScale);  // still fading in
    w.TickSeconds(0.5f);
    const Vec3 s = circle->transform().LocalScale();
    EXPECT_GT(s.x, kStartScale.x);
    EXPECT_EQ(s.z, kStartScale.z);
    EXPECT_EQ(sprite->material.color(), kColor);
}

TEST_F(AimCircleTest, ScaleStaysBetweenRestAndSwollen) {
    Press();
    float top = 0;
    for (int i = 0; i < 240; ++i) {
        w.Tick();
        const Vec3 s = circle->transform().LocalScale();
        EXPECT_GE(s.x, kStartScale.x - 1e-5f);
        EXPECT_LE(s.x, kStartScale.x + kSwell.x + 1e-5f);
        top = std::max(top, s.x);
    }
    // Over several half-periods (pi / 2 s each) it gets most of the way up.
    EXPECT_GT(top, kStartScale.x + 0.8f * kSwell.x);
}

TEST_F(AimCircleTest, ReleaseFadesOutThenHidesAndResetsTheColour) {
    Press();
    w.TickSeconds(0.5f);
    Release();
    w.TickSeconds(0.05f);
    EXPECT_TRUE(circle->ActiveSelf());
    const float midAlpha = sprite->material.color().a;
    EXPECT_GT(midAlpha, 0);
    EXPECT_LT(midAlpha, kColor.a);
    w.TickSeconds(0.2f);
    EXPECT_FALSE(circle->ActiveSelf());
    EXPECT_EQ(sprite->material.color(), kColor);
    EXPECT_EQ(Routines(), 0u);
}

TEST_F(AimCircleTest, ShortTapEndsHiddenWithItsColourReset) {
    // Fade-in and fade-out overlap: the fade-in ends first and starts the pulse, then the
    // fade-out stops it.
    Press();
    w.Tick();
    Release();
    w.TickSeconds(0.3f);
    EXPECT_FALSE(circle->ActiveSelf());
    EXPECT_EQ(sprite->material.color(), kColor);
    EXPECT_EQ(Routines(), 0u);
}

TEST_F(AimCircleTest, TwoPressesLeaveOnePulse) {
    Press();
    w.Tick();
    Press();
    w.TickSeconds(0.3f);
    EXPECT_EQ(Routines(), 1u);
    // A pulse left behind would keep running after the hide.
    Release();
    w.TickSeconds(0.3f);
    EXPECT_EQ(Routines(), 0u);
}

TEST_F(AimCircleTest, HidingKeepsTheScaleAndTheNextPulseStartsFromIt) {
    Press();
    w.TickSeconds(0.6f);
    Release();
    w.TickSeconds(0.3f);
    ASSERT_FALSE(circle->ActiveSelf());
    const Vec3 kept = circle->transform().LocalScale();
    EXPECT_GT(kept.x, kStartScale.x + 0.01f);
    Press();
    w.TickSeconds(0.05f);
    EXPECT_EQ(circle->transform().LocalScale(), kept);
}

// A circle that rests at a scale of its own: every frame the scale covers a tenth-per-second
// share of the way to its goal, which swells with |sin| of the scene's own clock. Both run on
// scaled time.
struct AimCircleOwnScaleTest : AimCircleTest {
    static constexpr Vec3 kOwnScale{2, 3, 1};
    AimCircleOwnScaleTest() : AimCircleTest(kSwell, kOwnScale) {}
};

// The scene clock stands at 1/6 s when the pulse is under way. The expected scales were worked
// out by hand: goal = (2, 3) + 0.5 * |sin(2 t)|; a 0.1 s frame covers the whole way to it, a
// 0.05 s frame half the way, stopped time none; at half speed a 0.1 s frame is a 0.05 s one.
TEST_F(AimCircleOwnScaleTest, ScaleChasesTheSwellOfTheSceneClock) {
    Press();
    w.TickSeconds(0.15f);  // past the fade-in
    ASSERT_NEAR(Time::SinceSceneLoad(), 1.0 / 6, 1e-6);
    struct Step {
        float timeScale, frame;
        float x;  // y is one more, z stays
    };
    const Step steps[] = {
        {1, 0.1f, 2.25420f}, {1, 0.05f, 2.27506f},   {1, 0.05f, 2.30487f},   {0, 0.1f, 2.30487f},
        {0, 0.1f, 2.30487f}, {0.5f, 0.1f, 2.33748f}, {0.5f, 0.1f, 2.36964f},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        w.engine.time().timeScale = steps[i].timeScale;
        w.TickWith(steps[i].frame);
        const Vec3 s = circle->transform().LocalScale();
        EXPECT_NEAR(s.x, steps[i].x, 1e-4f) << "step " << i;
        EXPECT_NEAR(s.y, steps[i].x + 1, 1e-4f) << "step " << i;
        EXPECT_EQ(s.z, 1) << "step " << i;
    }
}

struct AimCircleStillTest : AimCircleTest {
    AimCircleStillTest() : AimCircleTest(Vec3::Zero()) {}
};

TEST_F(AimCircleStillTest, ZeroSwellNeverChangesSize) {
    Press();
    for (int i = 0; i < 120; ++i) {
        w.Tick();
        EXPECT_EQ(circle->transform().LocalScale(), kStartScale);
    }
}

}  // namespace
