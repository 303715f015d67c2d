#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/detail/ObjectBodies.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

void Rigidbody::Validate(Validation& check) const {
    check.Require(mass > 0, "mass", "above 0");
    check.Require(layer >= -1 && layer < 32, "layer", "-1 (the object's layer) or 0..31");
}

void Rigidbody::OnEnable() {
    RefreshPhysicsOf(gameObject());
}

void Rigidbody::OnDisable() {
    _targetPosition.reset();
    _targetRotation.reset();
    RefreshPhysicsOf(gameObject());
}

void Rigidbody::OnDestroy() {
    // Still registered here only when the scene is torn down without switching it off.
    if (!_registered)
        return;
    LeavePhysics(gameObject());
}

int Rigidbody::EffectiveLayer() const {
    return layer >= 0 ? layer : gameObject().layer;
}

physics::PhysicsWorld* Rigidbody::World() const {
    if (!_registered)
        return nullptr;
    PhysicsModule* physics = engine().Find<PhysicsModule>();
    return physics && physics->World().IsValid(_body) ? &physics->World() : nullptr;
}

physics::PhysicsWorld* Rigidbody::SimulatedWorld() const {
    physics::PhysicsWorld* world = World();
    if (!world)
        return nullptr;
    const ObjectBodies* bodies = engine().Find<PhysicsModule>()->Find(gameObject());
    return bodies && bodies->solid.built.motion == physics::Motion::Dynamic ? world : nullptr;
}

void Rigidbody::NoteTarget() {
    if (PhysicsModule* physics = engine().Find<PhysicsModule>())
        physics->NoteTarget();
}

Vec3 Rigidbody::Position() const {
    if (physics::PhysicsWorld* world = World())
        return Vec3(world->GetPose(_body).position);
    return transform().Position();
}

void Rigidbody::MovePosition(Vec3 position) {
    // Outside a physics world nothing would carry the move out; do it now.
    if (!_registered) {
        transform().SetPosition(position);
        return;
    }
    _targetPosition = position;
    NoteTarget();
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!_registered) {
        transform().SetRotation(rotation);
        return;
    }
    _targetRotation = rotation;
    NoteTarget();
}

Vec3 Rigidbody::Velocity() const {
    if (physics::PhysicsWorld* world = SimulatedWorld())
        return Vec3(world->Velocity(_body));
    return isKinematic ? Vec3{} : _velocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
    // Kept also while the body is not simulated (no collider yet, or just made dynamic and
    // not rebuilt): the next dynamic body starts with it.
    _velocity = v;
    if (physics::PhysicsWorld* world = SimulatedWorld())
        world->SetVelocity(_body, v.Glm());
}

void Rigidbody::AddVelocityChange(Vec3 dv) {
    SetVelocity(Velocity() + dv);
}

}  // namespace engine
