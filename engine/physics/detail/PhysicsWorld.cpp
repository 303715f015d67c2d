/*
 * Runs a Bullet world whose bodies are named by ids, and keeps the bookkeeping that lets a world
 * at rest skip its steps. Changes take effect through Body or BulletWorld and set _stirred, which
 * Step reads and clears. In a tree world new bodies wait in _pending, so whatever needs them
 * inside Bullet calls AttachPending first. Step wakes what touches jumped bodies, advances Bullet,
 * puts the bodies woken for that step back to sleep, and then hands the trigger overlaps to the
 * tracker.
 */
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

PhysicsWorld::PhysicsWorld() : _bullet(std::make_unique<BulletWorld>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet lets go of the bodies first; Abandon then tells each one before the members are
    // destroyed.
    _bullet->TearDown();
    _bodies.ForEach([](Body& body) { body.Abandon(); });
}

BodyId PhysicsWorld::Add(const BodyDesc& desc) {
    // Checked before the new body exists, so the switch moves only the bodies already held and the
    // new one then takes the tree path below.
    if (_bodies.Count() >= _bullet->Capacity()) {
        engine::Log::Warning("physics: sweep and prune holds " +
                             std::to_string(BulletWorld::kSweepCapacity) +
                             " bodies; moving the world to the tree broadphase");
        SetBroadphase(Broadphase::Tree);
    }
    _stirred = true;
    const BodyId id = _bodies.NextId();
    auto body = std::make_unique<Body>(id, desc, _bullet->World(), _layers);
    if (_bullet->GetBroadphase() == Broadphase::Tree) {
        _pending.push_back(id);
        return _bodies.Insert(std::move(body));
    }
    // The reference is taken before the move empties the pointer; the body itself stays where it
    // is on the heap.
    Body& added = *body;
    const BodyId inserted = _bodies.Insert(std::move(body));
    Attach(added);
    return inserted;
}

void PhysicsWorld::AttachPending() {
    if (_pending.empty()) {
        return;
    }
    // The tree takes each body in by walking down to its nearest neighbours; bodies added in
    // the order of a grid or a row would grow it into a chain as deep as they are many.
    // Mixed up by a fixed rule they build a balanced tree, and the run repeats exactly.
    std::vector<std::pair<uint32_t, BodyId>> order;
    order.reserve(_pending.size());
    for (BodyId id : _pending) {
        // The product wraps at 32 bits and the high half is folded into the low one. Indices 1, 2
        // and 3 give 0x9E37E786, 0x3C6ECF0C and a value starting 0xDAA6, so they attach in the
        // order 2, 1, 3.
        uint32_t h = id.Index() * 2654435761u;
        h ^= h >> 16;
        order.emplace_back(h, id);
    }
    _pending.clear();
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Equal hashes fall back to the index, since std::sort promises no order for ties and the
        // run must repeat.
        return a.first != b.first ? a.first < b.first : a.second.Index() < b.second.Index();
    });
    for (const auto& entry : order) {
        // A body removed while it waited is no longer found and is passed over.
        if (Body* body = Find(entry.second)) {
            Attach(*body);
        }
    }
}

void PhysicsWorld::Attach(Body& body) {
    body.Attach();
    if (body.WakeForStep()) {
        _awakeForStep.push_back(body.Id());
    }
}

void PhysicsWorld::Remove(BodyId id) {
    // The id may stay behind in _pending, _jumped or _awakeForStep; their readers look it up again
    // and skip it.
    if (_bodies.Erase(id)) {
        _stirred = true;
        _triggers.Forget(id);
    }
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return Find(id) != nullptr;
}

size_t PhysicsWorld::MovingCount() const {
    // Bodies still waiting in _pending are not counted.
    return size_t(_bullet->World().getNonStaticRigidBodies().size());
}

uint64_t PhysicsWorld::User(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->User() : 0;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Body* body = Find(id)) {
        Moved(*body, body->Teleport(position, rotation));
    }
}

void PhysicsWorld::MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (Body* body = Find(id)) {
        // A copy, to compare with after the call: pushing a kinematic body to the pose it already
        // has must not keep a resting world from skipping.
        const btTransform before = body->Object().getWorldTransform();
        Moved(*body, body->MoveKinematic(position, rotation));
        if (!(before == body->Object().getWorldTransform()))
            _stirred = _kinematicMoved = true;
    }
}

void PhysicsWorld::Moved(Body& body, bool jumped) {
    if (jumped) {
        _jumped.push_back(body.Id());
        if (body.WakeForStep()) {
            _awakeForStep.push_back(body.Id());
        }
        _stirred = true;
    }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->GetPose() : Pose{};
}

bool PhysicsWorld::AwakePose(BodyId id, Pose& pose) const {
    const Body* body = Find(id);
    if (!body || body->IsAsleep()) {
        // The caller's pose is left untouched when the answer is false.
        return false;
    }
    pose = body->GetPose();
    return true;
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->Velocity() : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    if (Body* body = Find(id)) {
        body->SetVelocity(velocity);
        _stirred = true;
    }
}

void PhysicsWorld::AddVelocityChange(BodyId id, glm::vec3 change) {
    if (Body* body = Find(id)) {
        body->SetVelocity(body->Velocity() + change);
        _stirred = true;
    }
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    // A waiting body is not attached yet, so switching it off would look like no change and the
    // next step would attach it after all.
    AttachPending();
    Body* body = Find(id);
    if (!body || body->IsAttached() == enabled) {
        return;
    }
    _stirred = true;
    if (enabled) {
        Attach(*body);
    } else {
        body->Detach();
        _triggers.Forget(id);
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* body = Find(id);
    return body && (body->IsAttached() ||
                    std::find(_pending.begin(), _pending.end(), id) != _pending.end());
}

void PhysicsWorld::SetLayersCollide(uint32_t a, uint32_t b, bool collide) {
    // Setting a pair to what it already is skips the costly reinsertion.
    if (_layers.Set(a, b, collide)) {
        _stirred = true;
        ReinsertAll();
    }
}

void PhysicsWorld::SetBroadphase(Broadphase kind) {
    if (kind == _bullet->GetBroadphase()) {
        return;
    }
    _stirred = true;
    // Waiting bodies go in first so that the list below holds them too; switched-off bodies are
    // left out and stay off.
    AttachPending();
    std::vector<Body*> attached;
    _bodies.ForEach([&attached](Body& body) {
        if (body.IsAttached()) {
            attached.push_back(&body);
        }
    });
    _bullet->ReleaseAll(kind);
    for (Body* body : attached) {
        body->Abandon();
        if (kind == Broadphase::Tree) {
            // Queued rather than attached directly, so that AttachPending mixes the order for the
            // tree.
            _pending.push_back(body->Id());
        } else {
            Attach(*body);
        }
    }
    AttachPending();
}

Broadphase PhysicsWorld::GetBroadphase() const {
    return _bullet->GetBroadphase();
}

size_t PhysicsWorld::Capacity() const {
    return _bullet->Capacity();
}

void PhysicsWorld::ReinsertAll() {
    AttachPending();
    // Bullet filters a pair only when it first forms; taking every body out and putting it
    // back makes the broadphase rebuild its pairs under the new table. Overlaps that survive
    // are still in the trigger cache, so they are not reported again.
    _bodies.ForEach([this](Body& body) {
        if (body.IsAttached()) {
            body.Detach();
            Attach(body);
        }
    });
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _stirred = true;
    _bullet->SetGravity(gravity);
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _bullet->Gravity();
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    _stirred = true;
    _bullet->SetSolverIterations(iterations);
}

int PhysicsWorld::SolverIterations() const {
    return _bullet->SolverIterations();
}

std::vector<TriggerEnter> PhysicsWorld::CheckTriggerNow(BodyId trigger) {
    _stirred = true;
    AttachPending();
    const Body* body = Find(trigger);
    if (!body) {
        return {};
    }
    // Bodies put somewhere else since the last step are met where they are now.
    for (BodyId id : _jumped) {
        if (const Body* moved = Find(id)) {
            _bullet->RefreshBounds(*moved);
        }
    }
    std::vector<TriggerEnter> overlapping;
    _bullet->CollectOverlapsOf(*body, overlapping);
    return _triggers.Merge(std::move(overlapping));
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated test so that NaN is refused along with zero and negative values. The
    // changes noted so far stay noted for the next valid step.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        engine::Log::Warning("physics: step of " + std::to_string(dt) + " s ignored");
        _triggers.ClearEnters();
        return;
    }
    // Must be read before Bullet steps, as _settled records whether the step began at rest.
    const bool calm =
        _bullet->GetBroadphase() == Broadphase::SweepAndPrune && _bullet->DynamicsAsleep();
    const bool skip = calm && !_stirred && _settled && _skipsQuietSteps && _awakeForStep.empty();
    _stirred = false;
    _lastSkipped = skip;
    if (skip) {
        // Entries of the previous step would otherwise be reported a second time.
        _triggers.ClearEnters();
        ++_skippedSteps;
        return;
    }
    // A kinematic body moved before this step still carries the velocity of that move through
    // it; the next step takes it to rest.
    _settled = calm && !_kinematicMoved;
    _kinematicMoved = false;
    AttachPending();
    _wakeScratch.clear();
    for (BodyId id : _jumped) {
        // Bodies removed or switched off since their jump have nothing to wake.
        if (Body* body = Find(id); body && body->IsAttached()) {
            _wakeScratch.push_back(body);
        }
    }
    _jumped.clear();
    Body::WakeTouching(_bullet->World(), _wakeScratch);
    _bullet->Step(dt);
    // Only after Bullet has stepped, since these bodies had to be awake during it.
    for (BodyId id : _awakeForStep) {
        if (Body* body = Find(id)) {
            body->SleepAfterStep();
        }
    }
    _awakeForStep.clear();
    std::vector<TriggerEnter> overlapping;
    _bullet->CollectTriggerOverlaps(overlapping);
    _triggers.Update(std::move(overlapping));
}

}  // namespace engine::physics
