/*
 * Checks that the per-world layer table decides which bodies push each other and which ones
 * triggers report. Each test builds its own world, switches off one pair of layers, steps the
 * simulation and then reads poses or trigger entries. Bodies that set no layer act as the control
 * or share the default layer 0.
 */
#include <gtest/gtest.h>

#include "Bodies.h"

namespace physics_test {
namespace {

constexpr uint32_t kCoinLayer = 5;

TEST(Layers, NonCollidingLayersPassThroughEachOther) {
    PhysicsWorld world;
    BodyDesc floor = Box(Motion::Static, {0, -0.5f, 0}, {20, 1, 20});
    floor.layer = 2;
    world.Add(floor);
    world.SetLayersCollide(2, 7, false);
    // Set as (2, 7) but read as (7, 2): a pair has one setting, whichever order it is named in.
    EXPECT_FALSE(world.LayersCollide(7, 2));
    EXPECT_TRUE(world.LayersCollide(2, 2));

    BodyDesc ghost = Ball({0, 1, 0});
    ghost.layer = 7;
    const BodyId through = world.Add(ghost);
    const BodyId resting = world.Add(Ball({3, 1, 0}));
    StepFor(world, 1.0f);
    // One second of free fall drops it about 4.9 m, from y = 1 to roughly -3.9.
    EXPECT_LT(world.GetPose(through).position.y, -2.0f);
    EXPECT_NEAR(world.GetPose(resting).position.y, 0.5f, 0.02f);
}

TEST(Layers, SelfCollisionOffStacksCoinsInsideEachOtherOnTheFloor) {
    PhysicsWorld world;
    world.SetLayersCollide(kCoinLayer, kCoinLayer, false);
    Floor(world, 4);
    std::vector<BodyId> coins;
    for (int i = 0; i < 10; ++i) {
        BodyDesc coin = Ball({0, 0.3f, 0}, 0.3f);
        coin.layer = kCoinLayer;
        coins.push_back(world.Add(coin));
    }
    StepFor(world, 1.0f);
    // All created at one spot, none pushed another out: they share the spot on the floor.
    for (BodyId coin : coins) {
        EXPECT_NEAR(world.GetPose(coin).position.y, 0.3f, 0.02f);
        EXPECT_NEAR(world.GetPose(coin).position.x, 0.0f, 0.02f);
    }
}

TEST(Layers, ChangingTheTableAppliesToBodiesAlreadyTouching) {
    PhysicsWorld world;
    world.Add(Box(Motion::Static, {0, -0.5f, 0}, {20, 1, 20}));
    BodyDesc desc = Ball({0, 0.5f, 0});
    desc.layer = 3;
    const BodyId ball = world.Add(desc);
    // Spans y = -6 to -4, right in the ball's path.
    world.Add(Trigger(Motion::Static, {0, -5, 0}, {4, 2, 4}));
    StepFor(world, 0.5f);
    ASSERT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.02f);

    world.SetLayersCollide(0, 3, false);
    int seen = 0;
    // 75 steps make 1.5 s, a fall of about 11 m.
    for (int i = 0; i < 75; ++i) {
        world.Step(kStep);
        // The list covers only the latest step, so it is counted after each one.
        seen += int(world.TriggerEnters().size());
    }
    // It fell through the floor, and through the trigger on layer 0 without being seen.
    EXPECT_LT(world.GetPose(ball).position.y, -8.0f);
    EXPECT_EQ(seen, 0);
}

TEST(Layers, TriggersOnlySeeLayersTheyCollideWith) {
    PhysicsWorld world;
    world.SetLayersCollide(1, 4, false);
    BodyDesc volume = Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2});
    volume.layer = 1;
    const BodyId trigger = world.Add(volume);
    // Same place and size as the box seen below, so only the layer can explain a missing entry.
    BodyDesc hidden = Box(Motion::Static, {0, 0, 0}, {1, 1, 1});
    hidden.layer = 4;
    world.Add(hidden);
    const BodyId seen = world.Add(Box(Motion::Static, {0, 0, 0}, {1, 1, 1}));
    world.Step(kStep);
    ASSERT_EQ(world.TriggerEnters().size(), 1u);
    EXPECT_EQ(world.TriggerEnters()[0], (TriggerEnter{trigger, seen}));
}

}  // namespace
}  // namespace physics_test
