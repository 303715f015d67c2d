// The limits of the broadphase: how many bodies a world holds, and bodies far from the origin.
#include <gtest/gtest.h>

#include "Bodies.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"

namespace {

using namespace physics_test;

TEST(Capacity, FullWorldRefusesBodiesAndSaysSoUntilOneLeaves) {
    PhysicsWorld world;
    std::vector<BodyId> ids;
    // Along a diagonal, so each one is sorted in at the end of every axis of the broadphase.
    for (size_t i = 0; i < BulletWorld::kMaxBodies; ++i)
        ids.push_back(world.Add(Box(Motion::Static, glm::vec3(float(i) * 0.1f), glm::vec3(0.05f))));
    engine::LogCapture log;
    EXPECT_FALSE(world.Add(Ball({0, 5, 0})));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(world.Count(), BulletWorld::kMaxBodies);
    world.Step(kStep);

    world.Remove(ids.back());
    const BodyId ball = world.Add(Ball({0, 0.2f, 0}, 0.1f));
    EXPECT_TRUE(world.IsValid(ball));
    StepFor(world, 0.2f);
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.125f, 0.01f);  // resting on the first box
    // Taking a body out moves its edges past every one above it on each axis; last in, first
    // out is quick.
    world.Remove(ball);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        world.Remove(*it);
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
