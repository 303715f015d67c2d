// The limits of the broadphase: how many bodies a world holds, and bodies far from the origin.
#include <gtest/gtest.h>

#include "Bodies.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"

namespace {

using namespace physics_test;

// A sweep-and-prune world that fills up moves to the tree instead of refusing bodies; what
// rested still rests, and a trigger that already held a body does not hear it enter again.
TEST(Capacity, FullSweepAndPruneWorldMovesToTheTreeAndKeepsItsState) {
    PhysicsWorld world;
    ASSERT_EQ(world.GetBroadphase(), Broadphase::SweepAndPrune);
    const BodyId floor = world.Add(Box(Motion::Static, {0, -0.5f, 0}, {4, 1, 4}));
    const BodyId ball = world.Add(Ball({0, 0.1f, 0}, 0.1f));
    const BodyId zone = world.Add(Trigger(Motion::Static, {0, 0, 0}, {1, 1, 1}));
    StepFor(world, 0.5f);
    ASSERT_EQ(world.TriggerEnters().size(), 0u);  // told in the first step, long ago
    // Along a diagonal far away, so each one is sorted in at the end of every axis.
    while (world.Count() < world.Capacity())
        world.Add(
            Box(Motion::Static, glm::vec3(float(world.Count()) * 0.1f + 50), glm::vec3(0.05f)));
    engine::LogCapture log;
    const BodyId extra = world.Add(Ball({0, 0.1f, 1.5f}, 0.1f));
    EXPECT_TRUE(world.IsValid(extra));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(world.GetBroadphase(), Broadphase::Tree);
    EXPECT_EQ(world.Count(), BulletWorld::kSweepCapacity + 1);
    for (int i = 0; i < 10; ++i) {
        world.Step(kStep);
        EXPECT_TRUE(world.TriggerEnters().empty());
    }
    StepFor(world, 0.3f);
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.1f, 0.01f);
    EXPECT_NEAR(world.GetPose(extra).position.y, 0.1f, 0.01f);
    EXPECT_TRUE(world.IsValid(floor) && world.IsValid(zone));
}

// Tearing down or switching a world with contacts in it leaves nothing behind (the suite runs
// under the address sanitizer) and switching keeps the simulation going alike.
TEST(Capacity, SwitchingBroadphaseMidRunKeepsBodiesSimulating) {
    for (Broadphase first : {Broadphase::SweepAndPrune, Broadphase::Tree}) {
        PhysicsWorld world;
        world.SetBroadphase(first);
        Floor(world, 10);
        std::vector<BodyId> balls;
        for (int i = 0; i < 5; ++i)
            balls.push_back(world.Add(Ball({-2.0f * float(i) - 0.5f, 0.5f, 0})));
        world.AddVelocityChange(balls[0], {0, 0, 1.5f});
        StepFor(world, 0.3f);
        world.SetBroadphase(first == Broadphase::Tree ? Broadphase::SweepAndPrune
                                                      : Broadphase::Tree);
        StepFor(world, 0.3f);
        for (BodyId b : balls)
            EXPECT_NEAR(world.GetPose(b).position.y, 0.5f, 0.02f);
        EXPECT_GT(world.GetPose(balls[0]).position.z, 0.5f);
    }
}

// Bullet keeps a few hundred contacts ready in its pools and takes the rest from the heap: a
// world with far more bodies resting at once than that still holds every one of them up.
TEST(Capacity, MoreRestingContactsThanThePoolsHoldAllHold) {
    PhysicsWorld world;
    world.Add(Box(Motion::Static, {0, -0.5f, 0}, {40, 1, 40}));
    std::vector<BodyId> balls;
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            balls.push_back(world.Add(Ball({float(x) * 1.2f - 18, 0.6f, float(z) * 1.2f - 18})));
    StepFor(world, 0.5f);
    for (BodyId b : balls)
        ASSERT_NEAR(world.GetPose(b).position.y, 0.5f, 0.02f);
    // Half of them leave and come back: contacts go back to the pool or the heap they came from.
    for (size_t i = 0; i < balls.size(); i += 2) {
        const glm::vec3 at = world.GetPose(balls[i]).position;
        world.Remove(balls[i]);
        balls[i] = world.Add(Ball(at + glm::vec3(0, 0.1f, 0)));
    }
    StepFor(world, 0.5f);
    for (BodyId b : balls)
        ASSERT_NEAR(world.GetPose(b).position.y, 0.5f, 0.02f);
}

// Beyond the broadphase's bounds pairs are found coarsely, but contacts must still be right.
TEST(Capacity, BodiesFarOutsideTheBoundsStillLandAndPassByRight) {
    PhysicsWorld world;
    const glm::vec3 far(5000, -3000, 8000);
    world.Add(Box(Motion::Static, far, {4, 1, 4}));
    const BodyId lands = world.Add(Ball(far + glm::vec3(0, 2, 0)));
    const BodyId misses = world.Add(Ball(far + glm::vec3(10, 2, 0)));
    StepFor(world, 1.5f);
    EXPECT_NEAR(world.GetPose(lands).position.y, far.y + 1.0f, 0.05f);
    EXPECT_LT(world.GetPose(misses).position.y, far.y - 5.0f);
}

}  // namespace
