// Both broadphases behave alike for what the world's caller sees, including bodies changed in
// the same step they were added in (a tree world takes new bodies in at the next step).
#include <gtest/gtest.h>

#include <functional>

#include "Bodies.h"

namespace {

using namespace physics_test;

struct AddedCase {
    const char* name;
    // Acts on a ball just added at (0, 2, 0) above a floor, before any step.
    std::function<void(PhysicsWorld&, BodyId)> act;
    bool valid;
    bool enabled;
    float restingY;  // after a second; ignored for bodies gone or switched off
    int zoneEntries;
};
void PrintTo(const AddedCase& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

namespace engine::physics {
void PrintTo(Broadphase b, std::ostream* os) {
    *os << (b == Broadphase::Tree ? "Tree" : "Sweep");
}
}  // namespace engine::physics

namespace {
using namespace physics_test;

class AddedThisStep : public testing::TestWithParam<std::tuple<Broadphase, AddedCase>> {};

TEST_P(AddedThisStep, IsSimulatedAsIfAddedLongAgo) {
    const auto& [broadphase, c] = GetParam();
    PhysicsWorld world;
    world.SetBroadphase(broadphase);
    Floor(world, 4);
    const BodyId zone = world.Add(Trigger(Motion::Static, {-2, 0.6f, 0}, {1, 1, 1}));
    const BodyId ball = world.Add(Ball({0, 2, 0}));
    c.act(world, ball);
    EXPECT_EQ(world.IsValid(ball), c.valid);
    EXPECT_EQ(world.IsEnabled(ball), c.enabled);
    int entries = 0;
    for (int i = 0; i < 50; ++i) {
        world.Step(kStep);
        for (const TriggerEnter& e : world.TriggerEnters())
            entries += e.trigger == zone;
    }
    EXPECT_EQ(entries, c.zoneEntries);
    if (c.valid && c.enabled) {
        EXPECT_NEAR(world.GetPose(ball).position.y, c.restingY, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddedThisStep,
    testing::Combine(
        testing::Values(Broadphase::SweepAndPrune, Broadphase::Tree),
        testing::Values(AddedCase{"Untouched", [](PhysicsWorld&, BodyId) {}, true, true, 0.5f, 0},
                        AddedCase{"Removed", [](PhysicsWorld& w, BodyId b) { w.Remove(b); }, false,
                                  false, 0, 0},
                        AddedCase{"SwitchedOff",
                                  [](PhysicsWorld& w, BodyId b) { w.SetEnabled(b, false); }, true,
                                  false, 0, 0},
                        AddedCase{"SwitchedOffAndOn",
                                  [](PhysicsWorld& w, BodyId b) {
                                      w.SetEnabled(b, false);
                                      w.SetEnabled(b, true);
                                  },
                                  true, true, 0.5f, 0},
                        AddedCase{"PlacedInTheZone",
                                  [](PhysicsWorld& w, BodyId b) {
                                      w.SetPose(b, {-2, 0.5f, 0}, glm::quat(1, 0, 0, 0));
                                  },
                                  true, true, 0.5f, 1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == Broadphase::Tree ? "Tree" : "Sweep") +
               std::get<1>(info.param).name;
    });

}  // namespace
