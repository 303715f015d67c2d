#pragma once

#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/physics/ShapeDesc.h"

class btCollisionShape;

namespace engine::physics {

// The Bullet shapes of one body, owned together: a single centred shape is used as it is,
// anything else becomes a compound of offset children.
class BodyShape {
public:
    explicit BodyShape(const std::vector<ShapeDesc>& shapes);
    ~BodyShape();
    BodyShape(const BodyShape&) = delete;
    BodyShape& operator=(const BodyShape&) = delete;

    btCollisionShape* Root() const { return _root.get(); }
    btVector3 LocalInertia(float mass) const;

private:
    // Children are declared first so the compound that points at them is destroyed first.
    std::vector<std::unique_ptr<btCollisionShape>> _children;
    std::unique_ptr<btCollisionShape> _root;
};

}  // namespace engine::physics
