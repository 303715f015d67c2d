#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Bodies.h"

namespace physics_test {
namespace {

// A busy little run: coins flung over a floor, a mover sweeping boxes through a trigger, and
// bodies removed and spawned half way, the way the game churns through its world.
struct BusyRun {
    PhysicsWorld world;
    std::vector<BodyId> coins;
    std::vector<TriggerEnter> enters;

    BusyRun() {
        Floor(world, 30);
        world.Add(Trigger(Motion::Static, {-10, 1, 0}, {2, 2, 6}));
        for (int i = 0; i < 40; ++i) {
            BodyDesc coin =
                Ball({-0.1f * float(i % 7), 0.3f + 0.25f * float(i), 0.05f * float(i % 5)}, 0.2f);
            coin.rollingFriction = 0.05f;
            coins.push_back(world.Add(coin));
        }
        for (size_t i = 0; i < coins.size(); ++i) {
            world.AddVelocityChange(coins[i], {-5.0f - 0.1f * float(i), 0, 0.02f * float(i)});
        }
    }

    void Play(int steps) {
        const BodyId mover = world.Add(Box(Motion::Kinematic, {-20, 1, 0}, {1, 1, 1}));
        for (int i = 0; i < steps; ++i) {
            const glm::vec3 p = world.GetPose(mover).position + glm::vec3(0.05f, 0, 0);
            world.MoveKinematic(mover, p, glm::quat(1, 0, 0, 0));
            if (i == steps / 2) {
                world.Remove(coins[3]);
                world.Remove(coins[17]);
                coins.push_back(world.Add(Ball({-2, 3, 0}, 0.2f)));
            }
            world.Step(kStep);
            const auto& now = world.TriggerEnters();
            enters.insert(enters.end(), now.begin(), now.end());
        }
    }
};

bool SameBits(const Pose& a, const Pose& b) {
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

TEST(Determinism, IdenticalWorldsGiveIdenticalPosesAndEntries) {
    BusyRun first;
    BusyRun second;
    first.Play(300);
    second.Play(300);
    // Each world names its bodies as its own; slot for slot, the runs match.
    const auto inWorld = [](BodyId id, const PhysicsWorld& world) {
        return BodyId::Make(id.Index(), id.Generation(), world.Number());
    };
    ASSERT_EQ(first.coins.size(), second.coins.size());
    for (size_t i = 0; i < first.coins.size(); ++i)
        ASSERT_EQ(inWorld(first.coins[i], second.world), second.coins[i]);
    int moved = 0;
    for (BodyId coin : first.coins) {
        if (!first.world.IsValid(coin)) {
            continue;
        }
        const Pose a = first.world.GetPose(coin);
        EXPECT_TRUE(SameBits(a, second.world.GetPose(inWorld(coin, second.world))));
        moved += a.position.x < -3.0f;
    }
    // The run did something worth repeating: coins travelled and collided on the way.
    EXPECT_GT(moved, 20);
    EXPECT_FALSE(first.enters.empty());
    ASSERT_EQ(first.enters.size(), second.enters.size());
    for (size_t i = 0; i < first.enters.size(); ++i) {
        EXPECT_EQ(inWorld(first.enters[i].trigger, second.world), second.enters[i].trigger);
        EXPECT_EQ(inWorld(first.enters[i].other, second.world), second.enters[i].other);
    }
}

}  // namespace
}  // namespace physics_test
