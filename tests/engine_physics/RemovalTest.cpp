#include <gtest/gtest.h>

#include "Bodies.h"

namespace physics_test {
namespace {

// The game destroys objects from inside its trigger handlers, so ids die between reading
// TriggerEnters and the next step, and slots get reused by whatever is spawned meanwhile.
class Removal : public testing::Test {
protected:
    PhysicsWorld world;
    BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));

    BodyId BoxAt(glm::vec3 p) { return world.Add(Box(Motion::Kinematic, p, {0.5f, 0.5f, 0.5f})); }
};

TEST_F(Removal, RemovingEveryReportedBodyWhileReadingTheListIsSafe) {
    const BodyId a = BoxAt({0, 0, 0});
    const BodyId b = BoxAt({0.5f, 0, 0});
    world.Step(kStep);
    const std::vector<TriggerEnter>& enters = world.TriggerEnters();
    ASSERT_EQ(enters.size(), 2u);
    for (const TriggerEnter& e : enters) {
        ASSERT_TRUE(world.IsValid(e.other));
        world.Remove(e.other);
    }
    // The list is left as it was; its ids read as gone.
    ASSERT_EQ(world.TriggerEnters().size(), 2u);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(b));
    EXPECT_EQ(world.Count(), 1u);

    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEnters().empty());
}

TEST_F(Removal, ReusedSlotGetsNewIdAndEntersAnew) {
    const BodyId first = BoxAt({0, 0, 0});
    world.Step(kStep);
    world.Remove(first);
    // Spawned into the freed slot, at the very spot the removed body overlapped from.
    const BodyId second = BoxAt({0, 0, 0});
    EXPECT_EQ(second.Index(), first.Index());
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.IsValid(first));
    world.Step(kStep);
    ASSERT_EQ(world.TriggerEnters().size(), 1u);
    EXPECT_EQ(world.TriggerEnters()[0], (TriggerEnter{trigger, second}));

    // Operations through the stale id must not reach the new tenant.
    world.SetPose(first, {9, 9, 9}, glm::quat(1, 0, 0, 0));
    world.Remove(first);
    EXPECT_TRUE(world.IsValid(second));
    EXPECT_FLOAT_EQ(world.GetPose(second).position.x, 0.0f);
}

TEST_F(Removal, UnknownNoneAndTwiceRemovedIdsAreHarmless) {
    const BodyId box = BoxAt({5, 0, 0});
    world.Remove(BodyId{});
    world.Remove(BodyId::Make(1000, 1));
    world.Remove(box);
    world.Remove(box);
    EXPECT_EQ(world.Count(), 1u);
    world.SetPose(box, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    world.MoveKinematic(box, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    world.AddVelocityChange(box, {1, 0, 0});
    world.SetEnabled(box, true);
    EXPECT_EQ(world.User(box), 0u);
    EXPECT_EQ(world.Velocity(box), glm::vec3(0.0f));
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEnters().empty());
}

TEST_F(Removal, RemovingTheTriggerDropsItsOverlaps) {
    const BodyId box = BoxAt({0, 0, 0});
    world.Step(kStep);
    world.Remove(trigger);
    world.Step(kStep);
    EXPECT_TRUE(world.TriggerEnters().empty());

    // A fresh trigger at the same place reports the box that never moved.
    const BodyId again = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    world.Step(kStep);
    ASSERT_EQ(world.TriggerEnters().size(), 1u);
    EXPECT_EQ(world.TriggerEnters()[0], (TriggerEnter{again, box}));
}

TEST_F(Removal, RemovingADynamicBodyRestingOnOthersLeavesTheRestSimulating) {
    Floor(world, 3);
    const BodyId low = world.Add(Ball({0, 0.5f, 0}));
    const BodyId high = world.Add(Ball({0, 1.5f, 0}));
    StepFor(world, 1.0f);
    world.Remove(low);
    StepFor(world, 1.0f);
    EXPECT_NEAR(world.GetPose(high).position.y, 0.5f, 0.05f);
}

// Bullet lets resting bodies fall asleep; taking away or moving what they rest on must wake
// them, or they hang in the air.
TEST_F(Removal, BodiesAsleepOnAVanishingOrMovedFloorFall) {
    const BodyId plank = world.Add(Box(Motion::Static, {10, -0.5f, 0}, {4, 1, 4}));
    const BodyId slab = world.Add(Box(Motion::Static, {20, -0.5f, 0}, {4, 1, 4}));
    const BodyId onPlank = world.Add(Ball({10, 0.5f, 0}));
    const BodyId onSlab = world.Add(Ball({20, 0.5f, 0}));
    StepFor(world, 4.0f);  // long enough to fall asleep
    world.Remove(plank);
    world.SetPose(slab, {20, -3.5f, 0}, glm::quat(1, 0, 0, 0));
    StepFor(world, 1.0f);
    EXPECT_LT(world.GetPose(onPlank).position.y, -3.0f);
    EXPECT_NEAR(world.GetPose(onSlab).position.y, -2.5f, 0.05f);
}

// Two worlds never hand out the same id, and one world takes no other world's id for its own:
// nothing done through a foreign id reaches the body that shares its slot.
TEST(BodyIds, NameTheirWorld) {
    PhysicsWorld first, second;
    const BodyId a = first.Add(Box(Motion::Kinematic, {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    const BodyId b = second.Add(Box(Motion::Kinematic, {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<BodyId>{}(a), std::hash<BodyId>{}(b));
    EXPECT_FALSE(first.IsValid(b));
    EXPECT_FALSE(second.IsValid(a));
    first.SetPose(b, {9, 9, 9}, glm::quat(1, 0, 0, 0));
    first.Remove(b);
    EXPECT_TRUE(first.IsValid(a));
    EXPECT_FLOAT_EQ(first.GetPose(a).position.x, 0.0f);
    EXPECT_EQ(first.Count(), 1u);
}

}  // namespace
}  // namespace physics_test
