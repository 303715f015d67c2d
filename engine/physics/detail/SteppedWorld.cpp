#include "engine/physics/detail/SteppedWorld.h"

namespace engine::physics {
namespace {

// Bullet's own initial value: not computed by this pass yet.
constexpr int kUnknown = -1;
// A dynamic body's bounds computed while it slept. Nothing moves a sleeping body without
// waking it first (Bullet's islands and contacts, and the module's teleports and velocity
// changes, all go through its activation state).
constexpr int kAsleep = -2;

bool IsDynamic(const btCollisionObject& object) {
    return !object.isStaticOrKinematicObject();
}

}  // namespace

bool SteppedWorld::BoundsCurrent(const btCollisionObject& object) {
    const int mark = object.getUserIndex2();
    if (IsDynamic(object))
        return mark == kAsleep && object.getActivationState() == ISLAND_SLEEPING;
    // Only a setter moves a static or kinematic body, and each setter counts in the revision.
    return mark == object.getUpdateRevisionInternal();
}

void SteppedWorld::MarkBounds(btCollisionObject& object) {
    if (IsDynamic(object))
        object.setUserIndex2(object.getActivationState() == ISLAND_SLEEPING ? kAsleep : kUnknown);
    else
        object.setUserIndex2(object.getUpdateRevisionInternal());
}

void SteppedWorld::updateAabbs() {
    // In the world's order, as Bullet's own pass: the broadphase adds and drops pairs as the
    // bounds arrive, and that order reaches the solver.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (BoundsCurrent(*object))
            continue;
        updateSingleAabb(object);
        MarkBounds(*object);
    }
}

}  // namespace engine::physics
