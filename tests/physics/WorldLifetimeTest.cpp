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

namespace {

// Writes down, as its object switches off, how many objects the physics module still holds.
class HeldAtSwitchOff : public Component {
    ENGINE_COMPONENT(HeldAtSwitchOff)
public:
    std::vector<size_t>* held = nullptr;
    PhysicsModule* physics = nullptr;
    void OnDisable() override { held->push_back(physics->ObjectCount()); }
};

}  // namespace

// An engine destroyed with its scene still loaded lets the module drop the scene's world whole
// before any object switches off: taking the bodies out one by one, as each object switches
// off, costs a pass over every pair and contact each, quadratic in a large scene.
TEST(WorldLifetime, AnEngineGoingWithItsSceneDropsTheWorldWhole) {
    std::vector<size_t> held;
    {
        PhysicsScene s;
        // First in the scene, so the first to switch off.
        auto* watcher = s.w.Create("watcher")->AddComponent<HeldAtSwitchOff>();
        watcher->held = &held;
        watcher->physics = &s.physics;
        for (int i = 0; i < 3; ++i) {
            s.Box("box", Vec3(float(i) * 2, 0, 0));
            s.Ball("ball", Vec3(float(i) * 2, 1, 0));
        }
        s.Step(3);
        ASSERT_EQ(s.physics.ObjectCount(), 6u);
    }
    EXPECT_EQ(held, std::vector<size_t>{0});
}
