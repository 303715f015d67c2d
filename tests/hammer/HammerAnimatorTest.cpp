// The swing: a strike restarted mid-swing, the miss judgement only at the bottom of a strike
// that completes, and the order of the bottom frame.
#include <gtest/gtest.h>

#include "HammerFixture.h"
#include "engine/core/FieldAccess.h"

using namespace engine;
using hammer_test::HammerWorld;

namespace {

bool Near(Vec3 a, Vec3 b) {
    return Approximately(a, b);
}
bool Near(Quat a, Quat b) {
    return Angle(a, b) < 0.01f;
}

struct SwingTest : ::testing::Test {
    HammerWorld h;
    int missed = 0;
    SwingTest() {
        h.hammer->OnHammerMissedHitEvent.Add([this] { ++missed; });
    }
    Transform& hammer() { return h.hammer->transform(); }
};

TEST_F(SwingTest, StrikeRestartedMidSwingJudgesOnlyTheStrikeThatCompletes) {
    h.Press();
    h.Release();  // strike 1 from the charge pose (0, 0.25, 0)
    h.Press();    // strike 1 halfway; the rising charge leaves the hammer alone
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, -0.875f, 0}));
    h.Release();  // strike 1 would reach its bottom in this frame; strike 2 takes over first
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, -0.875f, 0}));
    EXPECT_EQ(missed, 0);
    h.w.Tick();  // strike 2 goes on from where strike 1 was left
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, -1.4375f, 0}));
    EXPECT_EQ(missed, 0);
    h.w.Tick();
    EXPECT_EQ(missed, 1);
    EXPECT_TRUE(h.animator->IsAnimating());
    h.w.Tick(2);  // the return ends
    EXPECT_FALSE(h.animator->IsAnimating());
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, 0, 0}));
    EXPECT_EQ(missed, 1);
}

TEST_F(SwingTest, BottomOfTheSwingJudgesAtTheStrikesLastPoseThenStartsTheReturn) {
    HammerWorld::Setup s;
    s.beatCurve = Curve::Linear(0, 0, 1, 0.5f);  // the strike turns only halfway
    HammerWorld g(s);
    Transform& t = g.hammer->transform();
    g.Press();
    g.Release();
    const Quat tempRot = t.LocalRotation();
    const Quat strikeRot = Quat::Euler(90, 0, 0);
    g.w.Tick();  // strike halfway
    Vec3 posAtJudgement;
    Quat rotAtJudgement;
    g.hammer->OnHammerMissedHitEvent.Add([&] {
        posAtJudgement = t.LocalPosition();
        rotAtJudgement = t.LocalRotation();
    });
    g.w.Tick();  // the bottom
    // Judged with the hammer where the strike ends (its last step, not the full turn of the
    // return's first), so the trigger is tested where the head comes down.
    EXPECT_TRUE(Near(posAtJudgement, {0, -2, 0}));
    EXPECT_TRUE(Near(rotAtJudgement, Nlerp(tempRot, strikeRot, 0.5f)));
    // The strike's last step lands after the return's first (which would be the full turn).
    EXPECT_TRUE(Near(t.LocalPosition(), {0, -2, 0}));
    EXPECT_TRUE(Near(t.LocalRotation(), Nlerp(tempRot, strikeRot, 0.5f)));
    g.w.Tick();
    // The return starts from the configured strike pose, not from where the hammer is.
    EXPECT_TRUE(Near(t.LocalPosition(), {0, -1, 0}));
    EXPECT_TRUE(Near(t.LocalRotation(), Nlerp(strikeRot, Quat::Identity(), 0.5f)));
}

TEST(SwingReturnTest, ReleaseDuringTheReturnStrikesAgainFromTheCurrentPose) {
    HammerWorld::Setup s;
    s.backDuration = 1;
    HammerWorld h(s);
    int missed = 0;
    h.hammer->OnHammerMissedHitEvent.Add([&] { ++missed; });
    h.Press();
    h.Release();
    h.w.Tick(2);  // bottom: the return begins
    h.Press();    // return a quarter of the way
    const Vec3 returning = h.hammer->transform().LocalPosition();
    EXPECT_TRUE(Near(returning, {0, -1.5f, 0}));
    h.Release();
    EXPECT_TRUE(h.animator->IsAnimating());
    EXPECT_TRUE(Near(h.hammer->transform().LocalPosition(), returning));
    h.w.Tick(2);
    EXPECT_EQ(missed, 2);
    EXPECT_TRUE(Near(h.hammer->transform().LocalPosition(), {0, -2, 0}));
}

TEST_F(SwingTest, ChargePoseFollowsTheChargeOnlyWhileNothingIsAnimating) {
    h.Press();
    h.w.Tick();  // charge 0.5
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(Near(hammer().Rotation(), Nlerp(Quat::Identity(), Quat::Euler(-40, 0, 0), 0.5f)));
    h.Release();
    h.w.Tick(4);  // strike and return done
    EXPECT_FALSE(h.animator->IsAnimating());
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, 0, 0}));
    h.Press();
    EXPECT_TRUE(Near(hammer().LocalPosition(), {0, 0.25f, 0}));
    // Retuned while charging (as the tuning panels do): the next frame poses the new angle.
    SetField(*h.animator, "_maxChargeRotate", Vec3{-80, 0, 0});
    h.w.Tick();  // charge 0.5
    EXPECT_TRUE(Near(hammer().Rotation(), Nlerp(Quat::Identity(), Quat::Euler(-80, 0, 0), 0.5f)));
}

TEST(SwingParentTest, ChargePoseWritesTheRestRotationInWorldSpace) {
    HammerWorld h;
    GameObject* rig = h.w.Create("Rig");
    rig->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    h.hammer->transform().SetParent(&rig->transform(), false);
    h.w.Tick();  // idle: charge 0 poses the rest rotation, as a world rotation
    EXPECT_TRUE(Near(h.hammer->transform().Rotation(), Quat::Identity()));
    EXPECT_TRUE(Near(h.hammer->transform().LocalRotation(), Quat::Euler(0, -90, 0)));
}

}  // namespace
