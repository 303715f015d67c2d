#include "engine/physics/detail/SteppedWorld.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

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

void SteppedWorld::StepBounds(const btCollisionObject& object, btVector3& lo, btVector3& hi) const {
    // As btCollisionWorld::updateSingleAabb works them out.
    const btCollisionShape& shape = *object.getCollisionShape();
    shape.getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                           gContactBreakingThreshold);
    lo -= margin;
    hi += margin;
    if (getDispatchInfo().m_useContinuous &&
        object.getInternalType() == btCollisionObject::CO_RIGID_BODY && IsDynamic(object)) {
        btVector3 lo2, hi2;
        shape.getAabb(object.getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2 - margin);
        hi.setMax(hi2 + margin);
    }
}

void SteppedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // Bullet's own insert, but for the bounds.
    object->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(object);
    btVector3 lo, hi;
    StepBounds(*object, lo, hi);
    object->setBroadphaseHandle(getBroadphase()->createProxy(
        lo, hi, object->getCollisionShape()->getShapeType(), object, group, mask, m_dispatcher1));
    MarkBounds(*object);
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
