#include "engine/physics/PhysicsModule.h"

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ObjectBodies.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/TriggerDispatch.h"

namespace engine {

namespace {

uint32_t LayerIndex(int layer) {
    return layer < 0 ? 0u : static_cast<uint32_t>(layer);
}

}  // namespace

// No world before something needs one: building a Bullet world costs a process that never
// simulates (a tool, a run that quits early) more than the rest of its start-up.
PhysicsModule::PhysicsModule() = default;

physics::PhysicsWorld& PhysicsModule::Current() const {
    if (!_world)
        _world = std::make_unique<physics::PhysicsWorld>();
    return *_world;
}

size_t PhysicsModule::ObjectCount() const {
    return _entries.size();
}

PhysicsModule::~PhysicsModule() {
    Forget();
}

const ObjectBodies* PhysicsModule::Find(const GameObject& object) const {
    auto it = _index.find(&object);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

void PhysicsModule::SetLayersCollide(int a, int b, bool collide) {
    Current().SetLayersCollide(LayerIndex(a), LayerIndex(b), collide);
}

bool PhysicsModule::LayersCollide(int a, int b) const {
    return Current().LayersCollide(LayerIndex(a), LayerIndex(b));
}

void PhysicsModule::SetGravity(Vec3 gravity) {
    Current().SetGravity(gravity.Glm());
}

Vec3 PhysicsModule::Gravity() const {
    return Vec3(Current().Gravity());
}

void PhysicsModule::SetBroadphase(physics::Broadphase kind) {
    Current().SetBroadphase(kind);
}

void PhysicsModule::Refresh(GameObject& object) {
    auto it = _index.find(&object);
    ObjectBodies fresh = ObjectBodies::Collect(object);
    if (it != _index.end()) {
        ObjectBodies& entry = _entries[it->second];
        // A collider switching on builds its object's bodies with every sibling that is on,
        // woken yet or not; the siblings switching on after it find them built already.
        if (!object.IsDestroyed() && entry.SameComponents(fresh) && !entry.Changed())
            return;
        Unbind(entry);
    }
    if (object.IsDestroyed() || fresh.Empty()) {
        Erase(object);
        return;
    }
    if (it == _index.end()) {
        _index[&object] = _entries.size();
        _entries.push_back(std::move(fresh));
        Build(_entries.back());
    } else {
        ObjectBodies& entry = _entries[it->second];
        entry = std::move(fresh);
        Build(entry);
    }
}

void PhysicsModule::Leave(GameObject& object) {
    auto it = _index.find(&object);
    if (it == _index.end())
        return;
    Unbind(_entries[it->second]);
    Erase(object);
}

void PhysicsModule::Erase(GameObject& object) {
    auto it = _index.find(&object);
    if (it == _index.end())
        return;
    const size_t i = it->second;
    _index.erase(it);
    if (i + 1 != _entries.size()) {
        _entries[i] = std::move(_entries.back());
        _index[_entries[i].object] = i;
    }
    _entries.pop_back();
}

void PhysicsModule::Build(ObjectBodies& entry) {
    for (bool trigger : {false, true}) {
        BodyPart& part = trigger ? entry.trigger : entry.solid;
        if (part.colliders.empty())
            continue;
        part.built = entry.Describe(part, trigger);
        part.id = Current().Add(part.built);
        for (Handle<Collider>& c : part.colliders)
            c->_body = part.id;
    }
    const Transform& t = entry.object->transform();
    entry.writtenPosition = t.Position();
    entry.writtenRotation = t.Rotation();
    entry.poseRead = false;
    entry.pushed = false;
    if (Rigidbody* rb = entry.rigidbody.Get()) {
        rb->_registered = true;
        rb->_body = entry.solid.id;
        // A body rebuilt for a changed field keeps moving as it did.
        Current().SetVelocity(entry.solid.id, rb->_velocity.Glm());
    }
}

void PhysicsModule::Unbind(ObjectBodies& entry) {
    if (Rigidbody* rb = entry.rigidbody.Get()) {
        if (entry.solid.built.motion == physics::Motion::Dynamic &&
            Current().IsValid(entry.solid.id))
            rb->_velocity = Vec3(Current().Velocity(entry.solid.id));
        rb->_registered = false;
        rb->_body = {};
    }
    for (BodyPart* part : {&entry.solid, &entry.trigger}) {
        Current().Remove(part->id);
        part->id = {};
        for (Handle<Collider>& c : part->colliders)
            if (c)
                c->_body = {};
    }
}

void PhysicsModule::Forget() {
    // The objects go with their world: nothing is taken out body by body, which would cost
    // time for every other body and contact each.
    for (ObjectBodies& entry : _entries) {
        if (Rigidbody* rb = entry.rigidbody.Get()) {
            if (entry.solid.built.motion == physics::Motion::Dynamic)
                rb->_velocity = Vec3(Current().Velocity(entry.solid.id));
            rb->_registered = false;
            rb->_body = {};
        }
        for (BodyPart* part : {&entry.solid, &entry.trigger})
            for (Handle<Collider>& c : part->colliders)
                if (c)
                    c->_body = {};
    }
    _entries.clear();
    _index.clear();
}

void PhysicsModule::OnSceneUnloading(Scene&) {
    // The objects of the old scene go without switching off; forget them all now, and start
    // the next scene from a fresh world so its run does not depend on what came before. That
    // world is built when the next scene first uses it, so none is built for the exit.
    Forget();
    if (_delivering)
        _retired = std::move(_world);
    else
        _world.reset();
}

void PhysicsModule::OnFixedStep(Engine&, float dt) {
    RebuildChanged();
    ApplyTargets();
    PushPoses();
    Current().Step(dt);
    WriteBack();
    DeliverTriggerEnters();
}

void PhysicsModule::RebuildChanged() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].Changed())
            Refresh(*_entries[i].object);
}

void PhysicsModule::ApplyTargets() {
    // First every move of a rigid body lands on its transform, so colliders on child objects
    // and bodies under moved parents read the pose they will have during this step.
    for (ObjectBodies& entry : _entries) {
        Rigidbody* rb = entry.rigidbody.Get();
        if (!rb)
            continue;
        Transform& t = entry.object->transform();
        if (rb->_targetPosition)
            t.SetPosition(*rb->_targetPosition);
        if (rb->_targetRotation)
            t.SetRotation(*rb->_targetRotation);
        rb->_targetPosition.reset();
        rb->_targetRotation.reset();
    }
}

void PhysicsModule::PushPoses() {
    for (ObjectBodies& entry : _entries)
        PushPose(entry);
}

void PhysicsModule::PushPose(ObjectBodies& entry) {
    const Transform& t = entry.object->transform();
    // Bodies are where their transforms were when last pushed; only a move since counts.
    if (entry.pushed && entry.pushedVersion == t.WorldVersion())
        return;
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // Read after the values, which brings the transform up to date.
    entry.pushedVersion = t.WorldVersion();
    entry.pushed = true;
    for (BodyPart* part : {&entry.solid, &entry.trigger}) {
        if (!part->id)
            continue;
        switch (part->built.motion) {
            case physics::Motion::Static:
                Current().SetPose(part->id, position.Glm(), rotation.Glm());
                break;
            case physics::Motion::Kinematic:
                Current().MoveKinematic(part->id, position.Glm(), rotation.Glm());
                break;
            case physics::Motion::Dynamic:
                // Only a move by code since the last write-back teleports a simulated body.
                if (!(position == entry.writtenPosition) || !(rotation == entry.writtenRotation))
                    Current().SetPose(part->id, position.Glm(), rotation.Glm());
                break;
        }
    }
}

void PhysicsModule::WriteBack() {
    for (ObjectBodies& entry : _entries) {
        if (!entry.solid.id || entry.solid.built.motion != physics::Motion::Dynamic)
            continue;
        const physics::Pose pose = Current().GetPose(entry.solid.id);
        // A body at rest (or asleep) left its transform where the last write put it.
        if (entry.poseRead && pose.position == entry.readPose.position &&
            pose.rotation == entry.readPose.rotation)
            continue;
        entry.readPose = pose;
        entry.poseRead = true;
        Transform& t = entry.object->transform();
        t.SetPositionAndRotation(Vec3(pose.position), Quat(pose.rotation));
        // Read back rather than kept as given: a parent's placement rounds the values.
        entry.writtenPosition = t.Position();
        entry.writtenRotation = t.Rotation();
        // The body is where its transform now is: the next push has nothing to do for it,
        // unless a trigger part rides along and must follow.
        if (!entry.trigger.id) {
            entry.pushedVersion = t.WorldVersion();
            entry.pushed = true;
        }
    }
}

void PhysicsModule::CheckTriggersNow(GameObject& object) {
    auto it = _index.find(&object);
    if (it == _index.end() || !_entries[it->second].trigger.id)
        return;
    // Every body goes where its transform is now, not only the trigger's: an object made or
    // moved since the last step (a clone placed after it was built, say) would otherwise be
    // met where it was, not where it is.
    PushPoses();
    Deliver(Current().CheckTriggerNow(_entries[it->second].trigger.id));
}

void PhysicsModule::ForgetOverlap(GameObject& trigger, GameObject& other) {
    auto t = _index.find(&trigger);
    auto o = _index.find(&other);
    if (t == _index.end() || o == _index.end())
        return;
    const physics::BodyId triggerId = _entries[t->second].trigger.id;
    if (!triggerId)
        return;
    for (const BodyPart* part : {&_entries[o->second].solid, &_entries[o->second].trigger})
        if (part->id)
            Current().ForgetOverlap(triggerId, part->id);
}

void PhysicsModule::DeliverTriggerEnters() {
    if (Current().TriggerEnters().empty())
        return;
    // Handlers may add and remove bodies; work on the list as the step left it.
    Deliver(Current().TriggerEnters());
}

void PhysicsModule::Deliver(const std::vector<physics::TriggerEnter>& list) {
    if (list.empty())
        return;
    const std::vector<physics::TriggerEnter> enters = list;
    const physics::PhysicsWorld& world = Current();
    TriggerDispatch dispatch(world, [this, &world](physics::BodyId id) {
        TriggerSide side;
        if (_world.get() != &world || !world.IsValid(id))
            return side;
        auto* object = reinterpret_cast<const GameObject*>(world.User(id));
        auto it = _index.find(object);
        if (it == _index.end())
            return side;
        ObjectBodies& entry = _entries[it->second];
        if (BodyPart* part = entry.PartOf(id)) {
            side.collider = part->First();
            side.isTriggerBody = part == &entry.trigger;
        }
        return side;
    });
    // A handler may check triggers itself; the outermost delivery retires a replaced world.
    const bool outer = !_delivering;
    _delivering = true;
    dispatch.Deliver(enters);
    if (outer) {
        _delivering = false;
        _retired.reset();
    }
}

namespace {
PhysicsModule* PhysicsOf(GameObject& object) {
    Engine* engine = object.scene().GetEngine();
    return engine ? engine->Find<PhysicsModule>() : nullptr;
}
}  // namespace

void RefreshPhysicsOf(GameObject& object) {
    if (PhysicsModule* physics = PhysicsOf(object))
        physics->Refresh(object);
}

void LeavePhysics(GameObject& object) {
    if (PhysicsModule* physics = PhysicsOf(object))
        physics->Leave(object);
}

}  // namespace engine
