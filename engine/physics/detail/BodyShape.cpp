#include "engine/physics/detail/BodyShape.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <glm/common.hpp>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics {
namespace {

// Degenerate sizes (a flat trigger sized to a UI rectangle, a zero radius) would give Bullet
// shapes with no volume, which GJK handles badly; a millimetre is small enough to be invisible.
constexpr float kMinExtent = 0.001f;

// Bullet keeps the collision margin inside boxes and cylinders; with its default 4 cm margin a
// small coin-sized shape would end up with negative inner extents. Shrinking the margin to a
// fraction of the smallest half extent keeps the outer size exact.
void FitMargin(btConvexInternalShape& shape, btVector3 halfExtents) {
    const btScalar smallest = halfExtents.minAxis() == 0   ? halfExtents.x()
                              : halfExtents.minAxis() == 1 ? halfExtents.y()
                                                           : halfExtents.z();
    shape.setMargin(std::min(shape.getMargin(), smallest * btScalar(0.2)));
}

btVector3 HalfExtents(glm::vec3 fullSize) {
    const glm::vec3 half = glm::max(glm::abs(fullSize) * 0.5f, glm::vec3(kMinExtent));
    return ToBullet(half);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeKind::Box: {
            const btVector3 half = HalfExtents(desc.size);
            auto box = std::make_unique<btBoxShape>(half);
            FitMargin(*box, half);
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(desc.radius, kMinExtent));
        case ShapeKind::Cylinder: {
            const float radius = std::max(desc.radius, kMinExtent);
            const btVector3 half(radius, std::max(desc.height * 0.5f, kMinExtent), radius);
            auto cylinder = std::make_unique<btCylinderShape>(half);
            FitMargin(*cylinder, half);
            return cylinder;
        }
    }
    return std::make_unique<btEmptyShape>();
}

bool IsCentred(const ShapeDesc& desc) {
    return desc.centre == glm::vec3(0.0f);
}

}  // namespace

BodyShape::BodyShape(const std::vector<ShapeDesc>& shapes) {
    if (shapes.empty()) {
        _root = std::make_unique<btEmptyShape>();
        return;
    }
    if (shapes.size() == 1 && IsCentred(shapes[0])) {
        _root = MakeShape(shapes[0]);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, int(shapes.size()));
    for (const ShapeDesc& desc : shapes) {
        _children.push_back(MakeShape(desc));
        btTransform offset = btTransform::getIdentity();
        offset.setOrigin(ToBullet(desc.centre));
        compound->addChildShape(offset, _children.back().get());
    }
    _root = std::move(compound);
}

BodyShape::~BodyShape() = default;

btVector3 BodyShape::LocalInertia(float mass) const {
    // An empty shape has no inertia of its own (Bullet asserts); a unit sphere's will do.
    if (_root->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
        return btVector3(1, 1, 1) * btScalar(0.4f * mass);
    }
    btVector3 inertia(0, 0, 0);
    _root->calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace engine::physics
