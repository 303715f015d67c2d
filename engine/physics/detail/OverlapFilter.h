#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

class CollisionLayers;

// Decides which broadphase pairs Bullet keeps. It replaces Bullet's group/mask test, which
// drops every pair of two static or kinematic objects: triggers must still see those (a
// kinematic striker passing static pieces, a static volume that removes what reaches it).
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const CollisionLayers& layers) : _layers(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const CollisionLayers& _layers;
};

}  // namespace engine::physics
