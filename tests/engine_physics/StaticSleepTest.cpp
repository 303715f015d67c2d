#include <gtest/gtest.h>

#include <cstring>

#include <glm/geometric.hpp>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsWorld.h"
#include "tests/engine_physics/Bodies.h"

using namespace physics_test;

namespace {

// Static colliders sleep unless they were put into the world or moved since the last step, so
// that what rests on them is not tested again every step. That must change nothing: the same
// world with every static collider kept awake (as all of them once were) has to give the same
// poses, bit for bit, through a scene that puts balls to sleep on a floor, sweeps a static
// pusher through them, adds a static block onto a sleeping ball and wakes the rest by a hit.
struct Scene {
    PhysicsWorld world;
    bool keepStaticsAwake;
    std::vector<BodyId> balls;
    BodyId pusher, striker;

    explicit Scene(bool awake) : keepStaticsAwake(awake) {
        Floor(world, 16);
        for (int i = 0; i < 5; ++i)
            balls.push_back(world.Add(Ball({-1.5f - 1.2f * float(i), 0.5f, 0})));
        pusher = world.Add(Box(Motion::Static, {3, 0.5f, 1.0f}, {0.4f, 1, 0.4f}));
        striker = world.Add(Ball({-14, 0.5f, 0}));
    }

    void Step() {
        if (keepStaticsAwake) {
            btCollisionObjectArray& all = world.Native().getCollisionObjectArray();
            for (int i = 0; i < all.size(); ++i)
                if (all[i]->isStaticObject() && !all[i]->isKinematicObject())
                    all[i]->forceActivationState(DISABLE_DEACTIVATION);
        }
        world.Step(kStep);
    }

    int BallsAsleep() {
        int asleep = 0;
        for (BodyId ball : balls) {
            Pose pose;
            asleep += world.AwakePose(ball, pose) ? 0 : 1;
        }
        return asleep;
    }

    std::vector<Pose> Play() {
        for (int i = 0; i < 200; ++i)  // four seconds: every ball falls asleep
            Step();
        sleptBeforeSweep = BallsAsleep();
        // The pusher sweeps along -x a little off the balls' line, brushing past them.
        for (int i = 0; i < 150; ++i) {
            world.SetPose(pusher, {3 - 0.1f * float(i), 0.5f, 0.35f}, glm::quat(1, 0, 0, 0));
            Step();
        }
        for (int i = 0; i < 100; ++i)
            Step();
        // A block put down onto a ball asleep, and a ball rolled into the others.
        world.Add(Box(Motion::Static, world.GetPose(balls[2]).position + glm::vec3(0, 0.6f, 0),
                      {0.5f, 0.5f, 0.5f}));
        world.SetVelocity(striker, {6, 0, 0});
        for (int i = 0; i < 300; ++i)
            Step();
        std::vector<Pose> poses;
        for (BodyId ball : balls)
            poses.push_back(world.GetPose(ball));
        poses.push_back(world.GetPose(striker));
        return poses;
    }
    int sleptBeforeSweep = 0;
};

bool SameBits(const Pose& a, const Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

TEST(StaticSleep, GivesTheSamePosesAsStaticsKeptAwake) {
    Scene sleeping(false), awake(true);
    const std::vector<Pose> got = sleeping.Play(), want = awake.Play();
    // The scene did what it is for: the balls slept before the sweep, and the sweep, the block
    // and the hit moved them.
    ASSERT_EQ(awake.sleptBeforeSweep, 5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_GT(glm::length(want[i].position - glm::vec3(-1.5f - 1.2f * float(i), 0.5f, 0)), 0.3f)
            << "ball " << i << " was left where it slept";
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(SameBits(got[i], want[i]))
            << "body " << i << " at " << got[i].position.x << ", " << got[i].position.y << ", "
            << got[i].position.z << " instead of " << want[i].position.x << ", "
            << want[i].position.y << ", " << want[i].position.z;
    }
}

}  // namespace
