/*
 * Keeps bodies by id on top of a Bullet world and works out which trigger overlaps are new. An id
 * that is not in the body table yields a default value or does nothing. Step advances the
 * simulation, collects the current overlaps and passes them to the trigger cache, which remembers
 * what was already reported. Removing or disabling a body must therefore clear it from that cache
 * too.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/Body.h"
#include "engine/physics/BulletWorld.h"

namespace engine::physics {

PhysicsWorld::PhysicsWorld() : _bullet(std::make_unique<BulletWorld>(_layers)) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::Add(const BodyDesc& desc) {
    if (_bodies.Count() >= BulletWorld::kMaxBodies) {
        engine::Log::Error("physics: world full (" + std::to_string(BulletWorld::kMaxBodies) +
                           " bodies), body not added");
        return {};
    }
    // The id is taken first because Body is constructed with it; Insert then takes ownership of
    // the body, already attached.
    const BodyId id = _bodies.NextId();
    auto body = std::make_unique<Body>(id, desc, _bullet->World());
    body->Attach();
    return _bodies.Insert(std::move(body));
}

void PhysicsWorld::Remove(BodyId id) {
    if (_bodies.Erase(id)) {
        _triggers.Forget(id);
    }
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return Find(id) != nullptr;
}

uint64_t PhysicsWorld::User(BodyId id) const {
    const Body* body = Find(id);
    // An unknown id also gives 0, so a caller that must tell it from a body whose user value is 0
    // has to ask IsValid.
    return body ? body->User() : 0;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Body* body = Find(id)) {
        body->Teleport(position, rotation);
    }
}

void PhysicsWorld::MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Body* body = Find(id)) {
        body->MoveKinematic(position, rotation);
    }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->GetPose() : Pose{};
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->Velocity() : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    if (Body* body = Find(id)) {
        body->SetVelocity(velocity);
    }
}

void PhysicsWorld::AddVelocityChange(BodyId id, glm::vec3 change) {
    if (Body* body = Find(id)) {
        body->SetVelocity(body->Velocity() + change);
    }
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = Find(id);
    if (!body || body->IsAttached() == enabled) {
        return;
    }
    if (enabled) {
        body->Attach();
    } else {
        body->Detach();
        // Without this, its old overlaps would still count as reported, and switching the body
        // back on inside a trigger would raise no entry.
        _triggers.Forget(id);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* body = Find(id);
    return body && body->IsAttached();
}

void PhysicsWorld::SetLayersCollide(uint32_t a, uint32_t b, bool collide) {
    if (_layers.Set(a, b, collide)) {
        ReinsertAll();
    }
}

void PhysicsWorld::ReinsertAll() {
    // Bullet filters a pair only when it first forms; taking every body out and putting it
    // back makes the broadphase rebuild its pairs under the new table. Overlaps that survive
    // are still in the trigger cache, so they are not reported again.
    _bodies.ForEach([](Body& body) {
        if (body.IsAttached()) {
            body.Detach();
            body.Attach();
        }
    });
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _bullet->SetGravity(gravity);
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _bullet->Gravity();
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    _bullet->SetSolverIterations(iterations);
}

int PhysicsWorld::SolverIterations() const {
    return _bullet->SolverIterations();
}

std::vector<TriggerEnter> PhysicsWorld::CheckTriggerNow(BodyId trigger) {
    const Body* body = Find(trigger);
    if (!body) {
        return {};
    }
    std::vector<TriggerEnter> overlapping;
    _bullet->CollectOverlapsOf(*body, overlapping);
    // The list covers a single trigger, so it is merged into the cache; Update is given the
    // overlaps of the whole world.
    return _triggers.Merge(std::move(overlapping));
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN, for which dt > 0 is false, is refused along with zero and
    // negative steps; isfinite catches infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        engine::Log::Warning("physics: step of " + std::to_string(dt) + " s ignored");
        // Entries of the previous step would otherwise remain and could be handed out a second
        // time.
        _triggers.ClearEnters();
        return;
    }
    _bullet->Step(dt);
    std::vector<TriggerEnter> overlapping;
    _bullet->CollectTriggerOverlaps(overlapping);
    _triggers.Update(std::move(overlapping));
}

}  // namespace engine::physics
