// Bodies on scene objects: dynamic bodies write their pose back, kinematic bodies carry out
// their moves, shapes follow the transform's scale, and physics runs in scaled fixed steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/FieldAccess.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;
using namespace physics_scene;

namespace {

struct Motion : testing::Test, PhysicsScene {};

TEST_F(Motion, LaunchedSphereRollsAlongTiledFloorSlowsAndStops) {
    GameObject* ball = nullptr;
    w.Build([&] {
        Floor(60);
        ball = Ball("Ball", {0, 0.3f, 0}, 0.3f);
        ball->GetComponent<SphereCollider>()->rollingFriction = 0.1f;
    });
    auto* rb = ball->GetComponent<Rigidbody>();
    Step(25);  // settle
    rb->AddVelocityChange({-8, 0, 0});
    EXPECT_NEAR(rb->Velocity().x, -8.0f, 1e-3f);

    Step(50);
    const float x1 = ball->transform().Position().x;
    const float speed1 = rb->Velocity().Length();
    EXPECT_LT(x1, -2.0f);
    EXPECT_GT(speed1, 1.0f);
    EXPECT_LT(speed1, 8.0f);

    Step(1000);
    const Vec3 rest = ball->transform().Position();
    EXPECT_LT(rb->Velocity().Length(), 0.01f);
    EXPECT_LT(rest.x, x1);
    EXPECT_GT(rest.x, -59.0f);
    EXPECT_NEAR(rest.y, 0.3f, 0.02f);
    // The transform is where the simulation has the body.
    EXPECT_EQ(rest, rb->Position());
}

TEST_F(Motion, TimeScaleSlowsTheSimulation) {
    GameObject *normal = nullptr, *slow = nullptr;
    w.Build([&] { normal = Ball("Ball", {0, 10, 0}); });
    Step(25);  // half a second
    const float normalFall = 10 - normal->transform().Position().y;

    w.engine.ResetScene();
    w.Build([&] { slow = Ball("Ball", {0, 10, 0}); });
    w.engine.time().timeScale = 0.5f;
    Step(50);  // a second of real time, half a second of game time
    EXPECT_NEAR(10 - slow->transform().Position().y, normalFall, 1e-5f);
    EXPECT_GT(normalFall, 1.0f);
}

TEST_F(Motion, KinematicMoveLandsOnTheTransformAndPushesWhatItMeets) {
    GameObject *pusher = nullptr, *ball = nullptr;
    w.Build([&] {
        Floor(20);
        pusher = Kinematic("Pusher", {2, 0.5f, 0}, {-3, 0, 0});
        ball = Ball("Ball", {-2, 0.5f, 0});
    });
    Step(100);  // two seconds at 3 m/s
    EXPECT_NEAR(pusher->transform().Position().x, -4.0f, 1e-3f);
    EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->Position().x, -4.0f, 1e-3f);
    // Pushed ahead of its face at x = -4.5, neither overlapped nor flung.
    EXPECT_LT(ball->transform().Position().x, -4.95f);
    EXPECT_GT(ball->transform().Position().x, -12.0f);
}

TEST_F(Motion, DynamicBodyPlacedByCodeJumpsThereWithItsVelocity) {
    GameObject* ball = nullptr;
    w.Build([&] { ball = Ball("Ball", {0, 0, 0}); });
    physics.SetGravity({0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    Step(5);
    ball->transform().SetPosition({50, 0, 0});
    Step();
    EXPECT_NEAR(ball->transform().Position().x, 50.02f, 1e-4f);
    rb->MovePosition({-50, 0, 0});
    Step();
    EXPECT_NEAR(ball->transform().Position().x, -49.98f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Motion, BodyMadeDynamicKeepsTheVelocityGivenBeforehand) {
    GameObject* coin = nullptr;
    w.Build([&] {
        coin = Ball("Coin", {0, 0, 0});
        coin->GetComponent<Rigidbody>()->isKinematic = true;
    });
    physics.SetGravity({0, 0, 0});
    Step(3);
    auto* rb = coin->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Velocity(), Vec3{});
    rb->isKinematic = false;
    rb->AddVelocityChange({0, 0, 4});
    Step(10);
    EXPECT_NEAR(coin->transform().Position().z, 0.8f, 1e-4f);
}

// Sizes follow the lossy scale: a ball comes to rest on top of a scaled box at a height that
// shows both scaled sizes.
struct ScaleCase {
    const char* name;
    Vec3 parentScale;
    Vec3 boxScale;
    Vec3 ballScale;
    float restY;  // box top (at y = 0: half its scaled height) plus the ball's scaled radius
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledShapes : public testing::TestWithParam<ScaleCase>, public PhysicsScene {};

TEST_P(ScaledShapes, RestWhereTheScaledSizesMeet) {
    const ScaleCase& c = GetParam();
    GameObject* ball = nullptr;
    w.Build([&] {
        GameObject* parent = w.Create("Parent");
        parent->transform().SetLocalScale(c.parentScale);
        GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, false, parent);
        box->transform().SetLocalScale(c.boxScale);
        ball = Ball("Ball", {0, 6, 0});
        ball->transform().SetLocalScale(c.ballScale);
    });
    Step(150);
    EXPECT_NEAR(ball->transform().Position().y, c.restY, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaledShapes,
    testing::Values(ScaleCase{"Unscaled", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1.0f},
                    ScaleCase{"TallBox", {1, 1, 1}, {1, 4, 1}, {1, 1, 1}, 2.5f},
                    ScaleCase{"ParentAndChild", {1, 2, 1}, {3, 1.5f, 3}, {1, 1, 1}, 2.0f},
                    ScaleCase{"BallByLargestAxis", {1, 1, 1}, {4, 1, 4}, {0.5f, 2, 1}, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, ScalingAtRunTimeResizesTheBody) {
    GameObject *box = nullptr, *ball = nullptr;
    w.Build([&] {
        box = Box("Box", {0, 0, 0}, {4, 1, 4});
        ball = Ball("Ball", {0, 1, 0});
    });
    Step(50);
    ASSERT_NEAR(ball->transform().Position().y, 1.0f, 0.02f);
    box->transform().SetLocalScale({1, 0.2f, 1});
    Step(50);
    EXPECT_NEAR(ball->transform().Position().y, 0.6f, 0.02f);
}

// A step looks again only at the objects whose fields were set or whose scale or layer moved;
// every way of changing what a floor's body is built from during play still reaches it: the
// ball resting on it settles on the thinner floor, or falls through a floor on a layer that
// lets it pass.
struct FloorChange {
    const char* name;
    void (*change)(GameObject& floor, GameObject& parent);
    float ballHeight;  // where the ball rests after the change; below -5: it fell through
};

void PrintTo(const FloorChange& c, std::ostream* os) {
    *os << c.name;
}

class ChangedDuringPlay : public testing::TestWithParam<FloorChange>, public PhysicsScene {};

TEST_P(ChangedDuringPlay, ReachesTheBody) {
    GameObject *parent = nullptr, *floor = nullptr, *ball = nullptr;
    w.Build([&] {
        auto* settings = w.Create("Physics")->AddComponent<PhysicsSettings>();
        settings->ignoreLayerPairs = {{3, 0, 0}};
        parent = w.Create("Stand");
        floor = Box("Floor", {0, 0, 0}, {4, 1, 4}, false, parent);
        ball = Ball("Ball", {0, 1, 0});
    });
    Step(50);
    ASSERT_NEAR(ball->transform().Position().y, 1.0f, 0.02f);
    GetParam().change(*floor, *parent);
    Step(75);
    const float y = ball->transform().Position().y;
    if (GetParam().ballHeight < -5)
        EXPECT_LT(y, -5);
    else
        EXPECT_NEAR(y, GetParam().ballHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChangedDuringPlay,
    testing::Values(
        FloorChange{"FieldAssigned",
                    [](GameObject& f, GameObject&) {
                        f.GetComponent<BoxCollider>()->size = Vec3{4, 0.2f, 4};
                    },
                    0.6f},
        FloorChange{"FieldSetByName",
                    [](GameObject& f, GameObject&) {
                        SetField(*f.GetComponent<BoxCollider>(), "size", Vec3{4, 0.2f, 4});
                    },
                    0.6f},
        FloorChange{"ParentScaled",
                    [](GameObject&, GameObject& p) {
                        p.transform().SetLocalScale({1, 0.2f, 1});
                    },
                    0.6f},
        FloorChange{"LayerChanged", [](GameObject& f, GameObject&) { f.layer = 3; }, -10},
        FloorChange{
            "MadeATrigger",
            [](GameObject& f, GameObject&) { f.GetComponent<BoxCollider>()->isTrigger = true; },
            -10}),
    [](const auto& info) { return std::string(info.param.name); });

// A written-back body is not read back into its transform each step; a move of its parent by
// code since still carries it along.
TEST_F(Motion, DynamicBodyUnderAMovedParentJumpsWithIt) {
    GameObject *parent = nullptr, *ball = nullptr;
    w.Build([&] {
        Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
        parent = w.Create("Holder");
        ball = Ball("Ball", {0, 0.5f, 0});
        ball->transform().SetParent(&parent->transform());
    });
    Step(20);
    parent->transform().SetPosition({30, 0, 0});
    Step();
    EXPECT_NEAR(ball->transform().Position().x, 30.0f, 1e-3f);
    Step(50);
    EXPECT_LT(ball->transform().Position().y, -1.0f);  // no floor there
}

}  // namespace
