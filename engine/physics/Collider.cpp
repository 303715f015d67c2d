#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

namespace {
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vec3 Scaled(Vec3 v, Vec3 scale) {
    return {v.x * scale.x, v.y * scale.y, v.z * scale.z};
}

}  // namespace

void Collider::OnEnable() {
    if (PhysicsModule* physics = engine().Find<PhysicsModule>())
        physics->Refresh(gameObject());
}

void Collider::OnDisable() {
    if (PhysicsModule* physics = engine().Find<PhysicsModule>())
        physics->Refresh(gameObject());
}

void Collider::OnDestroy() {
    // Still in the world here only when the scene is torn down without switching it off.
    if (!_body)
        return;
    if (PhysicsModule* physics = engine().Find<PhysicsModule>())
        physics->Leave(gameObject());
}

void BoxCollider::Validate(Validation& check) const {
    check.Require(size.x > 0 && size.y > 0 && size.z > 0, "size", "every side above 0");
}

physics::ShapeDesc BoxCollider::Shape(Vec3 lossyScale) const {
    return physics::ShapeDesc::Box(Scaled(size, Abs(lossyScale)).Glm(),
                                   Scaled(center, lossyScale).Glm());
}

void SphereCollider::Validate(Validation& check) const {
    check.Require(radius > 0, "radius", "above 0");
}

physics::ShapeDesc SphereCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Sphere(radius * std::max({s.x, s.y, s.z}),
                                      Scaled(center, lossyScale).Glm());
}

void CylinderCollider::Validate(Validation& check) const {
    check.Require(radius > 0, "radius", "above 0");
    check.Require(height > 0, "height", "above 0");
}

physics::ShapeDesc CylinderCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Cylinder(radius * std::max(s.x, s.z), height * s.y,
                                        Scaled(center, lossyScale).Glm());
}

}  // namespace engine
