#pragma once
// A collider on a scene object. Without a Rigidbody on the same object it follows its
// transform (parents moved by anyone included). A trigger reports what enters it, once per
// overlap, to OnTriggerEnter of the components of both objects, after the physics step.
// Switching it off or destroying it takes it out of the physics world at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"

namespace engine {

class Collider : public Component {
    ENGINE_ABSTRACT_COMPONENT(Collider)
public:
    bool isTrigger = false;
    Vec3 center;
    float friction = 0.6f;
    float rollingFriction = 0;
    float restitution = 0;

    void Describe(FieldVisitor& v) override {
        v("isTrigger", isTrigger);
        v("center", center);
        v("friction", friction);
        v("rollingFriction", rollingFriction);
        v("restitution", restitution);
    }
    void OnEnable() override;
    void OnDisable() override;

    physics::BodyId Body() const { return _body; }

private:
    friend class PhysicsModule;
    physics::BodyId _body{};
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 size = Vec3::One();
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("size", size);
    }
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("radius", radius);
    }
};

// Along the object's y axis, like a coin lying flat when the object is unrotated.
class CylinderCollider : public Collider {
    ENGINE_COMPONENT(CylinderCollider)
public:
    float radius = 0.5f;
    float height = 1;
    void Describe(FieldVisitor& v) override {
        Collider::Describe(v);
        v("radius", radius);
        v("height", height);
    }
};

}  // namespace engine
