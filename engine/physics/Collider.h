#pragma once
// A collider on a scene object. Without a Rigidbody on the same object it follows its
// transform (parents moved by anyone included). A trigger reports what enters it, once per
// overlap, to OnTriggerEnter of the components of both objects, after the physics step.
// Switching it off or destroying it takes it out of the physics world at once.
//
// An object's colliders and its Rigidbody make one body (its triggers a second one); a
// collider on a child object without a Rigidbody of its own is a static body of its own.
// Changing a collider's fields, the transform's scale or the object's layer rebuilds the body
// before the next step, and a rebuilt body enters the triggers it is in anew. The fields are
// BodyFields, so that a step looks only at the colliders whose fields were set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyField.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

class Collider : public Component {
    ENGINE_ABSTRACT_COMPONENT(Collider)
public:
    // Metres, the most a side or radius may be: larger shapes overflow the broad phase's
    // quantised bounds.
    static constexpr float kMaxSize = 10000;
    BodyField<bool> isTrigger{this, false};
    BodyField<Vec3> center{this, {}};
    BodyField<float> friction{this, 0.6f};
    BodyField<float> rollingFriction{this, 0};
    BodyField<float> restitution{this, 0};

    void Describe(FieldVisitor& v) override {
        BodyFieldAssigned(*this);
        v("isTrigger", isTrigger.Ref());
        v("center", center.Ref());
        v("friction", friction.Ref());
        v("rollingFriction", rollingFriction.Ref());
        v("restitution", restitution.Ref());
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in the body's frame (the transform's position and rotation), its sizes and
    // centre already multiplied by the transform's lossy scale.
    virtual physics::ShapeDesc Shape(Vec3 lossyScale) const = 0;

    // The body this collider is part of; none while it is out of the physics world.
    physics::BodyId Body() const { return _body; }

private:
    friend class PhysicsModule;
    physics::BodyId _body{};
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    BodyField<Vec3> size{this, Vec3::One()};  // metres, each side above 0 and at most 10000
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("size", size.Ref());
    }
    void Validate(Validation& check) const override;
    physics::ShapeDesc Shape(Vec3 lossyScale) const override;
};

// Scaled by the largest component of the transform's scale, so it stays a sphere.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    BodyField<float> radius{this, 0.5f};  // metres
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("radius", radius.Ref(), RangeAbove(0, kMaxSize, "metres"));
    }
    physics::ShapeDesc Shape(Vec3 lossyScale) const override;
};

// Along the object's y axis, like a coin lying flat when the object is unrotated. The radius
// follows the larger of the x and z scales, the height the y scale.
class CylinderCollider : public Collider {
    ENGINE_COMPONENT(CylinderCollider)
public:
    BodyField<float> radius{this, 0.5f};  // metres
    BodyField<float> height{this, 1};     // metres
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("radius", radius.Ref(), RangeAbove(0, kMaxSize, "metres"));
        v("height", height.Ref(), RangeAbove(0, kMaxSize, "metres"));
    }
    physics::ShapeDesc Shape(Vec3 lossyScale) const override;
};

}  // namespace engine
