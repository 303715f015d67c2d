#include "engine/physics/detail/OverlapFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/detail/Body.h"

namespace engine::physics {

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                            btBroadphaseProxy* proxy1) const {
    // Every body's proxy carries its layer as its group and the layers it meets as its mask
    // (Body::Attach); the table is symmetric, so one side's mask decides. Reading the proxies
    // and Bullet's objects, not the bodies, keeps this cheap for the many neighbours a
    // broadphase hands over.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) {
        return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!Body::From(a) || !Body::From(b)) {
        return false;
    }
    // Two bodies that are both moved by the caller cannot push each other; their pair is only
    // worth the narrowphase when a trigger (a body without contact response) wants to know.
    return !a->hasContactResponse() || !b->hasContactResponse() ||
           !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

}  // namespace engine::physics
