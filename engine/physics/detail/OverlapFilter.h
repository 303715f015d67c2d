#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

// Decides which broadphase pairs Bullet keeps: those of layers that meet (the proxies' groups
// and masks hold the layers), and of those only pairs with something simulated or a trigger in
// them. Bullet's own test also drops every pair of two static or kinematic objects, which
// triggers must still see (a kinematic striker passing static pieces, a static volume that
// removes what reaches it).
class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine::physics
