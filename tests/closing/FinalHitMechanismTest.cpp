// The launcher: loads a step per landed coin, turns its button on the last one, and releases
// once, 0.1 s after the blow, with the fill it reached.
#include <gtest/gtest.h>

#include <vector>

#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::FinalHitMechanism;
using game::FinalPigCoinsAnimation;
using testing_support::World;

namespace {

constexpr Vec3 kMaxRot{0, 0, 80};
constexpr Vec3 kHitRot{0, 0, 10};
constexpr Vec3 kButtonRot{0, 90, 0};
constexpr Vec3 kSpringStart{1, 1, 1};
constexpr Vec3 kSpringFull{1, 0.2f, 1};

// The pig announces landings and the launcher answers them; no field here links the two. Tests
// drive the launcher by raising the pig's events, and read the outcome from the moved transforms
// and from the list of released fills.
struct FinalHitMechanismTest : ::testing::Test {
    World w;
    FinalPigCoinsAnimation* pig = nullptr;
    FinalHitMechanism* launcher = nullptr;
    Transform* toRotate = nullptr;
    Transform* button = nullptr;
    Transform* spring = nullptr;
    Transform* box = nullptr;
    Transform* boxTarget = nullptr;
    std::vector<float> released;

    // The starting poses are parameters because the launcher measures its fill from the poses it
    // finds at the start. They have to be set on the arm and the spring before the first tick, so
    // a derived fixture cannot change them afterwards.
    explicit FinalHitMechanismTest(Vec3 armStart = {}, Vec3 springStart = kSpringStart) {
        w.Build([&] {
            pig = w.Create("Pig")->AddComponent<FinalPigCoinsAnimation>();
            GameObject* root = w.Create("Launcher");
            toRotate = &w.Create("Arm", root)->transform();
            button = &w.Create("Button", root)->transform();
            spring = &w.Create("Spring", root)->transform();
            // The box has no parent, unlike its target under the launcher, so it can reach the
            // target only by being moved there.
            box = &w.Create("Box")->transform();
            boxTarget = &w.Create("BoxTarget", root)->transform();
            toRotate->SetLocalEulerAngles(armStart);
            spring->SetLocalScale(springStart);
            launcher = root->AddComponent<FinalHitMechanism>();
            SetField(*launcher, "_toRotate", Handle<Transform>(toRotate));
            SetField(*launcher, "_maxRot", kMaxRot);
            SetField(*launcher, "_hitRot", kHitRot);
            SetField(*launcher, "_buttonTransform", Handle<Transform>(button));
            SetField(*launcher, "_targetButtonRot", kButtonRot);
            SetField(*launcher, "_box", Handle<Transform>(box));
            SetField(*launcher, "_boxTarget", Handle<Transform>(boxTarget));
            SetField(*launcher, "_spring", Handle<Transform>(spring));
            SetField(*launcher, "_targetSpringScale", kSpringFull);
        });
        // The list's size counts the releases and its values are the fills they carried, so one
        // list shows both a repeated release and a wrong strength.
        launcher->OnFinalHitEvent.Add([this](float t) { released.push_back(t); });
        w.Tick();
    }
    // One landing, then long enough for its 0.1 s pose tween to finish.
    void Land() {
        Raise(pig->OnCoinCollectedEvent);
        // The extra 0.05 s lets the tween end before the next landing, so the poses can be
        // compared as settled values.
        w.TickSeconds(0.15f);
    }
};

// At the second of four coins the fill is 0.5: the arm stands at 40 degrees and the spring's y
// scale at 1 - 0.8 * 0.5 = 0.6. Rotations are compared as quaternions, because one rotation can be
// written as different Euler angles.
TEST_F(FinalHitMechanismTest, EachLandingFillsAQuarterOfFourAndPosesToMatch) {
    launcher->SetMaxCount(4);
    for (int i = 1; i <= 4; ++i) {
        Land();
        float fill = 0.25f * static_cast<float>(i);
        EXPECT_FLOAT_EQ(launcher->Percent(), fill);
        EXPECT_EQ(launcher->Coins, i);
        EXPECT_TRUE(Approximately(Quat::Euler(kMaxRot * fill), toRotate->LocalRotation()))
            << "coin " << i;
        Vec3 scale = spring->LocalScale();
        EXPECT_NEAR(scale.y, 1 - 0.8f * fill, 1e-5f) << "coin " << i;
        EXPECT_FLOAT_EQ(scale.x, 1);
    }
}

TEST_F(FinalHitMechanismTest, PoseTweenTakesATenthOfASecond) {
    launcher->SetMaxCount(1);
    Raise(pig->OnCoinCollectedEvent);
    w.TickSeconds(0.05f);
    float mid = toRotate->LocalEulerAngles().z;
    // Halfway in time a linear tween would be at 40 degrees. The wide window allows for easing and
    // still refuses a jump to the end or a late start.
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 60);
    w.TickSeconds(0.06f);
    EXPECT_NEAR(toRotate->LocalEulerAngles().z, 80, 1e-3f);
}

// Five landings for a count of two would make 2.5, so the fill has to stop at 1. Coins is not
// capped with it, and the arm stays at its full angle instead of swinging past it.
TEST_F(FinalHitMechanismTest, ExtraLandingsKeepTheFillFullButStillCount) {
    launcher->SetMaxCount(2);
    for (int i = 0; i < 5; ++i)
        Land();
    EXPECT_EQ(launcher->Percent(), 1.0f);
    EXPECT_EQ(launcher->Coins, 5);
    EXPECT_NEAR(toRotate->LocalEulerAngles().z, 80, 1e-3f);
}

TEST_F(FinalHitMechanismTest, LastLandingTurnsTheButtonOverHalfASecond) {
    launcher->SetMaxCount(1);
    Land();
    Raise(pig->OnLastCoinFinished);
    w.TickSeconds(0.25f);
    // This is the angle still to go out of 90 degrees, so it falls as the button turns; the window
    // again leaves room for easing.
    float halfway = Angle(button->LocalRotation(), Quat::Euler(kButtonRot));
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 70);
    w.TickSeconds(0.3f);
    EXPECT_TRUE(Approximately(button->LocalRotation(), Quat::Euler(kButtonRot)));
}

// Repeated blows are tried in the three states that matter: twice in the same frame, again while
// the release is pending, and once more after it. The hit flag goes up at once, whereas the event
// waits its 0.1 s, so the flag must not be read as "released".
TEST_F(FinalHitMechanismTest, BlowReleasesOnceATenthOfASecondLaterWithTheFill) {
    launcher->SetMaxCount(2);
    Land();
    Land();
    launcher->Hit();
    launcher->Hit();
    EXPECT_TRUE(launcher->hit);
    EXPECT_TRUE(released.empty());
    w.TickSeconds(0.05f);
    launcher->Hit();
    EXPECT_TRUE(released.empty());
    w.TickSeconds(0.1f);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], 1.0f);
    // By the time of the release the arm has left its loaded angle for the hit pose.
    EXPECT_TRUE(Approximately(toRotate->LocalRotation(), Quat::Euler(kHitRot)));
    launcher->Hit();
    w.TickSeconds(0.3f);
    EXPECT_EQ(released.size(), 1u);
}

// Two landings of four give 0.5, and that is the strength released. The two that land afterwards
// raise the count to 4 without firing again or changing what was sent.
TEST_F(FinalHitMechanismTest, BlowBeforeTheLastLandingCarriesTheFillSoFar) {
    launcher->SetMaxCount(4);
    Land();
    Land();
    launcher->Hit();
    w.TickSeconds(0.15f);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_FLOAT_EQ(released[0], 0.5f);
    // Coins still on their way keep counting, and the button still turns at the last one.
    Land();
    Land();
    EXPECT_EQ(launcher->Coins, 4);
    Raise(pig->OnLastCoinFinished);
    w.TickSeconds(0.6f);
    EXPECT_TRUE(Approximately(button->LocalRotation(), Quat::Euler(kButtonRot)));
    EXPECT_EQ(released.size(), 1u);
}

// An arm and a spring that do not start at rest: the fill measures from the poses the scene
// began with, not from zero and not from the pose of the latest landing.
struct PosedLauncherTest : FinalHitMechanismTest {
    PosedLauncherTest() : FinalHitMechanismTest({0, 0, 20}, {1, 2, 1}) {}
};

// At half fill the arm is at 20 + 60 * 0.5 = 50 degrees and the spring at 2 - 1.8 * 0.5 = 1.1.
// Measuring from the latest pose instead would shrink the steps and never quite reach the end;
// here the fourth landing gives exactly the full pose.
TEST_F(PosedLauncherTest, FillRunsFromTheStartingPoses) {
    launcher->SetMaxCount(4);
    for (int i = 1; i <= 2; ++i)
        Land();
    EXPECT_NEAR(toRotate->LocalEulerAngles().z, 20 + (80 - 20) * 0.5f, 1e-3f);
    EXPECT_NEAR(spring->LocalScale().y, 2 + (0.2f - 2) * 0.5f, 1e-5f);
    Land();
    Land();
    EXPECT_NEAR(toRotate->LocalEulerAngles().z, 80, 1e-3f);
    EXPECT_NEAR(spring->LocalScale().y, 0.2f, 1e-5f);
}

// Exact equality after a single tick means the position is copied, with no smoothing or lag.
TEST_F(FinalHitMechanismTest, BoxFollowsItsTargetEveryFrame) {
    boxTarget->SetPosition({3, 4, 5});
    w.Tick();
    EXPECT_EQ(box->Position(), (Vec3{3, 4, 5}));
    boxTarget->SetPosition({-1, 0, 2});
    w.Tick();
    EXPECT_EQ(box->Position(), (Vec3{-1, 0, 2}));
}

// Scene data names the component and the method as strings, so renaming Hit in the code alone
// would break such calls without a compile error. A blow called this way goes through the same
// delay before its release.
TEST_F(FinalHitMechanismTest, HitIsAnOperationSceneDataCanCall) {
    ActionList actions;
    actions.calls.push_back({&launcher->gameObject(), "FinalHitMechanism", "Hit"});
    actions.Invoke();
    w.TickSeconds(0.15f);
    EXPECT_EQ(released.size(), 1u);
}

}  // namespace
