// When the physics module builds a Bullet world: only when a scene first uses one, so a
// process pays for one world per scene it simulates and none for starting up or leaving.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace engine;
using namespace physics_scene;

namespace {

// Every world takes the next number of the process: the number a probe world gets tells how
// many worlds were built since the last probe.
uint32_t NextWorldNumber() {
    return physics::PhysicsWorld().Number() + 1;
}

}  // namespace

TEST(WorldLifetime, NoWorldIsBuiltBeforeASceneUsesOneNorWhenItGoes) {
    const uint32_t first = NextWorldNumber();
    PhysicsScene s;
    // Unloading a scene that never used physics, twice, as an exit after an empty scene does.
    s.physics.OnSceneUnloading(s.scene());
    s.physics.OnSceneUnloading(s.scene());
    s.Box("floor", Vec3(0, 0, 0));
    s.Step();
    EXPECT_EQ(s.physics.World().Number(), first);
    EXPECT_EQ(s.physics.ObjectCount(), 1u);

    // The scene goes: its world goes with it and no other is built in its place.
    s.physics.OnSceneUnloading(s.scene());
    EXPECT_EQ(NextWorldNumber(), first + 2);
}
