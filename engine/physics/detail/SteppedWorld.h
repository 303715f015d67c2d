#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::physics {

// Bullet's discrete world with a narrower bounds pass. Bullet brings the broadphase bounds of
// every object up to date at the start of each step, moving or not; in a scene of many static
// colliders that pass was most of the step. Here an object's bounds are computed again only
// when they can have changed: a static or kinematic body after anything of it was set (Bullet
// counts that in its update revision), a dynamic body while it is awake and on its first step
// asleep. A skipped object's bounds are exactly what the pass would have given, so the
// broadphase sees the same pairs in the same order.
//
// The mark of what an object's bounds were computed from is kept in its user index 2, which
// Bullet leaves to its users; nothing else here uses it.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
    // Bullet's own insert gives the broadphase the shape's bare bounds and the first step then
    // widens every body's by the contact threshold, which the tree pays for as a second insert
    // of every body. Here a body goes in with the bounds that step would give it, marked as
    // current, so a load is inserted once.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;

private:
    void StepBounds(const btCollisionObject& object, btVector3& lo, btVector3& hi) const;
    static bool BoundsCurrent(const btCollisionObject& object);
    static void MarkBounds(btCollisionObject& object);
};

}  // namespace engine::physics
