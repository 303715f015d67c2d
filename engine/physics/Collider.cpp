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
    RefreshPhysicsOf(gameObject());
}

void Collider::OnDisable() {
    RefreshPhysicsOf(gameObject());
}

void Collider::OnDestroy() {
    // Still in the world here only when the scene is torn down without switching it off.
    if (!_body)
        return;
    LeavePhysics(gameObject());
}

void BoxCollider::Validate(Validation& check) const {
    check.Require(size.x > 0 && size.y > 0 && size.z > 0 && size.x <= kMaxSize &&
                      size.y <= kMaxSize && size.z <= kMaxSize,
                  "size", "every side in metres above 0 and at most 10000");
}

physics::ShapeDesc BoxCollider::Shape(Vec3 lossyScale) const {
    return physics::ShapeDesc::Box(Scaled(size, Abs(lossyScale)).Glm(),
                                   Scaled(center, lossyScale).Glm());
}

physics::ShapeDesc SphereCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Sphere(radius * std::max({s.x, s.y, s.z}),
                                      Scaled(center, lossyScale).Glm());
}

physics::ShapeDesc CylinderCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Cylinder(radius * std::max(s.x, s.z), height * s.y,
                                        Scaled(center, lossyScale).Glm());
}

}  // namespace engine
