#pragma once
// Makes its object's colliders one body: dynamic (moved by the simulation, pose written back to
// the transform after each step) or kinematic (moved by code through MovePosition).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;  // fraction of velocity lost per second
    float angularDrag = 0.05f;
    int layer = -1;  // -1: the object's layer

    Vec3 Position() const;
    // Kinematic: reach this position within the next physics step (contacts see the motion).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    // An instant change of velocity that ignores mass.
    void AddVelocityChange(Vec3 dv);

    void Describe(FieldVisitor& v) override {
        v("mass", mass);
        v("isKinematic", isKinematic);
        v("useGravity", useGravity);
        v("drag", drag);
        v("angularDrag", angularDrag);
    }
    void Validate(Validation& check) const override { check.Require(mass > 0, "mass", "above 0"); }
};

}  // namespace engine
