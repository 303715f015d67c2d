#include "engine/physics/detail/OverlapFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/CollisionLayers.h"

namespace engine::physics {

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                            btBroadphaseProxy* proxy1) const {
    const Body* a = Body::From(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Body* b = Body::From(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b || !_layers.Collide(a->Layer(), b->Layer())) {
        return false;
    }
    // Two bodies that are both moved by the caller cannot push each other; their pair is only
    // worth the narrowphase when a trigger wants to know about it.
    return a->IsTrigger() || b->IsTrigger() || a->IsDynamic() || b->IsDynamic();
}

}  // namespace engine::physics
