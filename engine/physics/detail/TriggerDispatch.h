#pragma once
// Hands the trigger entries of a physics step to the components of both objects. Handlers may
// switch off or destroy anything, so before every handler both bodies must still be in the
// world and both colliders still on; once either is gone, the rest of that entry is dropped.
#include <functional>
#include <vector>

#include "engine/physics/BodyId.h"
#include "engine/physics/detail/TriggerEnter.h"

namespace engine {

class Collider;

namespace physics {
class PhysicsWorld;
}

struct TriggerSide {
    Collider* collider = nullptr;  // stands for the body; null if it has none on
    bool isTriggerBody = false;
};

class TriggerDispatch {
public:
    using Lookup = std::function<TriggerSide(physics::BodyId)>;

    TriggerDispatch(const physics::PhysicsWorld& world, Lookup lookup)
        : _world(world), _lookup(std::move(lookup)) {}

    // When two triggers meet, each reports the other; each side is told once, by its own entry.
    void Deliver(const std::vector<physics::TriggerEnter>& enters) const;

private:
    void DeliverOne(const physics::TriggerEnter& enter) const;
    bool Alive(const physics::TriggerEnter& enter) const;
    // False once the entry is no longer alive.
    bool Tell(Collider& receiverSide, Collider& other, const physics::TriggerEnter& enter) const;

    const physics::PhysicsWorld& _world;
    Lookup _lookup;
};

}  // namespace engine
