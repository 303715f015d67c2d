#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Bodies.h"

namespace physics_test {
namespace {

// What a launched coin does: flung along -x over a floor made of separate boxes, it must roll
// over their seams, slow down and come to rest on the floor.
struct Roller {
    const char* name;
    ShapeDesc shape;
    glm::quat rotation;
};

void PrintTo(const Roller& r, std::ostream* os) {
    *os << r.name;
}

class Rolling : public testing::TestWithParam<Roller> {};

TEST_P(Rolling, LaunchedOverTiledFloorSlowsAndStops) {
    PhysicsWorld world;
    Floor(world, 60);
    BodyDesc desc;
    desc.motion = Motion::Dynamic;
    desc.shapes.push_back(GetParam().shape);
    desc.position = {0, 0.3f, 0};
    desc.rotation = GetParam().rotation;
    desc.rollingFriction = 0.1f;
    const BodyId coin = world.Add(desc);
    StepFor(world, 0.5f);  // settle

    world.AddVelocityChange(coin, {-8, 0, 0});
    EXPECT_NEAR(world.Velocity(coin).x, -8.0f, 1e-3f);
    StepFor(world, 1.0f);
    const float speedAfterOne = glm::length(world.Velocity(coin));
    EXPECT_GT(speedAfterOne, 1.0f);
    EXPECT_LT(speedAfterOne, 8.0f);

    float highest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        world.Step(kStep);
        highest = std::max(highest, world.GetPose(coin).position.y);
    }
    const Pose rest = world.GetPose(coin);
    EXPECT_LT(glm::length(world.Velocity(coin)), 0.01f);
    // It crossed several tiles and stayed on the floor, never hopping at a seam.
    EXPECT_LT(rest.position.x, -4.0f);
    EXPECT_GT(rest.position.x, -59.0f);
    EXPECT_NEAR(rest.position.y, 0.3f, 0.02f);
    EXPECT_LT(highest, 0.35f);
    EXPECT_NEAR(rest.position.z, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Rolling,
    testing::Values(Roller{"Sphere", ShapeDesc::Sphere(0.3f), glm::quat(1, 0, 0, 0)},
                    // A coin standing on its edge: its axis (local y) turned onto world z.
                    Roller{"CylinderOnEdge", ShapeDesc::Cylinder(0.3f, 0.1f),
                           glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))}),
    [](const testing::TestParamInfo<Roller>& info) { return std::string(info.param.name); });

TEST(Motion, VelocityChangeIgnoresMass) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    for (float mass : {0.1f, 1.0f, 50.0f}) {
        BodyDesc desc = Ball({mass * 10, 0, 0});
        desc.mass = mass;
        const BodyId ball = world.Add(desc);
        world.AddVelocityChange(ball, {-3, 1, 0});
        world.AddVelocityChange(ball, {-1, 0, 0});
        EXPECT_EQ(world.Velocity(ball), glm::vec3(-4, 1, 0)) << "mass " << mass;
        world.SetVelocity(ball, {0, 0, 2});
        EXPECT_EQ(world.Velocity(ball), glm::vec3(0, 0, 2)) << "mass " << mass;
    }
}

TEST(Motion, GravityCanBeOffPerBodyAndChangedPerWorld) {
    PhysicsWorld world;
    BodyDesc floating = Ball({0, 0, 0});
    floating.useGravity = false;
    const BodyId still = world.Add(floating);
    const BodyId falling = world.Add(Ball({5, 0, 0}));
    StepFor(world, 1.0f);
    EXPECT_EQ(world.GetPose(still).position, glm::vec3(0, 0, 0));
    EXPECT_NEAR(world.Velocity(falling).y, -9.81f, 0.05f);

    world.SetGravity({0, 9.81f, 0});
    EXPECT_EQ(world.Gravity(), glm::vec3(0, 9.81f, 0));
    StepFor(world, 2.0f);
    EXPECT_NEAR(world.Velocity(falling).y, 9.81f, 0.1f);
    EXPECT_EQ(world.GetPose(still).position, glm::vec3(0, 0, 0));
}

TEST(Motion, KinematicMoveCarriesVelocityAndPushes) {
    PhysicsWorld world;
    Floor(world, 20);
    const BodyId pusher = world.Add(Box(Motion::Kinematic, {-10, 0.5f, 0}, {1, 1, 1}));
    const BodyId crate = world.Add(Box(Motion::Dynamic, {-7, 0.5f, 0}, {1, 1, 1}));
    StepFor(world, 0.2f);
    // 2 m/s toward +x, moved one step at a time as a mover component would.
    for (int i = 0; i < 100; ++i) {
        const glm::vec3 p = world.GetPose(pusher).position + glm::vec3(2 * kStep, 0, 0);
        world.MoveKinematic(pusher, p, glm::quat(1, 0, 0, 0));
        world.Step(kStep);
    }
    EXPECT_NEAR(world.GetPose(pusher).position.x, -6.0f, 1e-3f);
    EXPECT_NEAR(world.Velocity(pusher).x, 2.0f, 1e-3f);
    // The crate was shoved ahead of the pusher, not tunnelled through or flung away.
    const float crateX = world.GetPose(crate).position.x;
    EXPECT_GT(crateX, -5.1f);
    EXPECT_LT(crateX, -4.5f);

    // No move in a step: the kinematic body stands still.
    world.Step(kStep);
    EXPECT_EQ(world.Velocity(pusher), glm::vec3(0.0f));
}

TEST(Motion, TeleportGainsNoVelocity) {
    PhysicsWorld world;
    for (Motion motion : {Motion::Static, Motion::Kinematic}) {
        const BodyId body = world.Add(Box(motion, {0, 0, 0}, {1, 1, 1}));
        const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        world.SetPose(body, {3, 4, 5}, turned);
        world.Step(kStep);
        const Pose pose = world.GetPose(body);
        EXPECT_EQ(pose.position, glm::vec3(3, 4, 5));
        EXPECT_NEAR(std::abs(glm::dot(pose.rotation, turned)), 1.0f, 1e-6f);
        EXPECT_EQ(world.Velocity(body), glm::vec3(0.0f));
    }
}

// Sizes are full edge lengths and heights, down to coin-thin ones: every shape rests with its
// centre half its height above the floor.
TEST(Motion, ShapesRestAtTheirOwnSize) {
    const ShapeDesc shapes[] = {ShapeDesc::Box({0.04f, 0.04f, 0.04f}), ShapeDesc::Box({2, 0.5f, 1}),
                                ShapeDesc::Cylinder(0.3f, 0.03f), ShapeDesc::Sphere(0.02f)};
    const float restHeights[] = {0.02f, 0.25f, 0.015f, 0.02f};
    for (int i = 0; i < 4; ++i) {
        PhysicsWorld world;
        world.Add(Box(Motion::Static, {0, -0.5f, 0}, {20, 1, 20}));
        BodyDesc desc;
        desc.motion = Motion::Dynamic;
        desc.position = {0, restHeights[i] + 0.05f, 0};
        desc.shapes.push_back(shapes[i]);
        const BodyId body = world.Add(desc);
        StepFor(world, 1.0f);
        EXPECT_NEAR(world.GetPose(body).position.y, restHeights[i], 0.003f) << "shape " << i;
    }
}

TEST(Motion, RestitutionBouncesAndFrictionHolds) {
    PhysicsWorld world;
    BodyDesc floor = Box(Motion::Static, {0, -0.5f, 0}, {20, 1, 20});
    floor.restitution = 1.0f;
    world.Add(floor);
    BodyDesc bouncy = Ball({0, 2, 0});
    bouncy.restitution = 0.8f;
    const BodyId ball = world.Add(bouncy);
    const BodyId dull = world.Add(Ball({3, 2, 0}));
    float bestRise = 0.0f;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        bestRise = std::max(bestRise, world.Velocity(ball).y);
    }
    EXPECT_GT(bestRise, 3.0f);
    EXPECT_NEAR(world.GetPose(dull).position.y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
