#pragma once
// Makes its object's colliders one body: dynamic (moved by the simulation, pose written back to
// the transform after each step) or kinematic (moved by code through MovePosition, or by
// moving its transform). Without colliders on its own object it still carries out
// MovePosition, so colliders on child objects follow it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyField.h"
#include "engine/physics/BodyId.h"

namespace engine {

namespace physics {
class PhysicsWorld;
}

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    BodyField<float> mass{this, 1};
    BodyField<bool> isKinematic{this, false};
    BodyField<bool> useGravity{this, true};
    BodyField<float> drag{this, 0};  // fraction of velocity lost per second
    BodyField<float> angularDrag{this, 0.05f};
    BodyField<int> layer{this, -1};  // -1: the object's layer

    // Where the simulation has the body now (the transform's position while it has none).
    Vec3 Position() const;
    // Reach this position within the next physics step. A kinematic body moves there with the
    // velocity that takes it there, so what it pushes is pushed right; a dynamic body jumps.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    // An instant change of velocity that ignores mass.
    void AddVelocityChange(Vec3 dv);

    void Describe(FieldVisitor& v) override {
        BodyFieldAssigned(*this);
        v("mass", mass.Ref());
        v("isKinematic", isKinematic.Ref());
        v("useGravity", useGravity.Ref());
        v("drag", drag.Ref());
        v("angularDrag", angularDrag.Ref());
        v("layer", layer.Ref());
    }
    void Validate(Validation& check) const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The layer its body is on.
    int EffectiveLayer() const;

private:
    friend class PhysicsModule;
    // The world its body is in, and that world only while the body is simulated.
    physics::PhysicsWorld* World() const;
    physics::PhysicsWorld* SimulatedWorld() const;
    // Tells the module a target waits for the next step.
    void NoteTarget();

    physics::BodyId _body{};
    bool _registered = false;  // the module of the engine keeps it in step
    Vec3 _velocity;            // kept while there is no dynamic body, handed to the next one
    std::optional<Vec3> _targetPosition;  // MovePosition not yet carried out by a step
    std::optional<Quat> _targetRotation;
};

}  // namespace engine
