/*
 * Passes a collider's switching on, off and destruction to the physics module, and turns its
 * fields into shapes at the object's scale. A refresh collects the object's enabled colliders
 * afresh. Shape runs both when a body is built and when it is later compared with what it was
 * built from.
 */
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
    // Takes out the whole object's bodies and clears the siblings' ids too, so their own OnDestroy
    // returns early.
    LeavePhysics(gameObject());
}

void BoxCollider::Validate(Validation& check) const {
    const Vec3 s = size;
    check.Require(
        s.x > 0 && s.y > 0 && s.z > 0 && s.x <= kMaxSize && s.y <= kMaxSize && s.z <= kMaxSize,
        "size", "every side in metres above 0 and at most 10000");
}

physics::ShapeDesc BoxCollider::Shape(Vec3 lossyScale) const {
    // Sides take the scale's magnitude but the centre keeps its sign: side 2 and centre 1 at scale
    // -3 give side 6 and centre -3.
    return physics::ShapeDesc::Box(Scaled(size.Get(), Abs(lossyScale)).Glm(),
                                   Scaled(center.Get(), lossyScale).Glm());
}

physics::ShapeDesc SphereCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Sphere(radius * std::max({s.x, s.y, s.z}),
                                      Scaled(center.Get(), lossyScale).Glm());
}

physics::ShapeDesc CylinderCollider::Shape(Vec3 lossyScale) const {
    const Vec3 s = Abs(lossyScale);
    return physics::ShapeDesc::Cylinder(radius * std::max(s.x, s.z), height * s.y,
                                        Scaled(center.Get(), lossyScale).Glm());
}

}  // namespace engine
