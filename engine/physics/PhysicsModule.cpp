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

// The scale the bodies are built at, in the terms a later step compares: the transform's own and
// its parent's (read now, which brings the parent up to date, so its version counts from here).
void RecordScale(EntryWatch& w) {
    const Transform& t = *w.transform;
    w.localScale = t.LocalScale();
    w.scaleParent = t.Parent();
    if (const Transform* parent = w.scaleParent) {
        w.parentScale = parent->LossyScale();
        w.scaleParentVersion = parent->WorldVersion();
    }
}

// Whether the lossy scale may differ from the recorded one. The transform's own world values
// may be stale (a write-back leaves them so), so its local scale is compared; its parent is
// up to date from the last look, and any change above it since has changed its version.
bool ScaleMoved(EntryWatch& w) {
    const Transform& t = *w.transform;
    if (!(t.LocalScale() == w.localScale) || t.Parent() != w.scaleParent)
        return true;
    const Transform* parent = w.scaleParent;
    if (!parent || parent->WorldVersion() == w.scaleParentVersion)
        return false;
    const Vec3 scale = parent->LossyScale();
    w.scaleParentVersion = parent->WorldVersion();
    return !(scale == w.parentScale);
}

bool MayHaveChanged(EntryWatch& w) {
    return w.dirty || w.object->layer != w.layer || ScaleMoved(w);
}

// Whether the transform still holds what the last write-back put there, its parent unmoved.
bool WrittenPoseHolds(const EntryWatch& w) {
    const Transform& t = *w.transform;
    const Transform* parent = t.Parent();
    return t.LocalPosition() == w.writtenLocalPosition &&
           t.LocalRotation() == w.writtenLocalRotation && parent == w.writtenParent &&
           (!parent || parent->WorldVersion() == w.writtenParentVersion);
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
        _watch.emplace_back();
        Build(_entries.size() - 1);
    } else {
        _entries[it->second] = std::move(fresh);
        Build(it->second);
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
        _watch[i] = _watch.back();
        _index[_entries[i].object] = i;
    }
    _entries.pop_back();
    _watch.pop_back();
}

void PhysicsModule::Build(size_t index) {
    ObjectBodies& entry = _entries[index];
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
    EntryWatch& w = _watch[index];
    w = EntryWatch{};
    w.writtenPosition = t.Position();
    w.writtenRotation = t.Rotation();
    w.object = entry.object;
    w.transform = &entry.object->transform();
    w.layer = entry.object->layer;
    RecordScale(w);
    if (entry.solid.id && entry.solid.built.motion == physics::Motion::Dynamic)
        w.writeBack = entry.solid.id;
    w.ridingTrigger = bool(entry.trigger.id);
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
    _watch.clear();
    _index.clear();
    _pendingTargets = 0;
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
    if (_pendingTargets == 0) {
        RebuildAndPush();
    } else {
        RebuildChanged();
        ApplyTargets();
        PushPoses();
    }
    Current().Step(dt);
    WriteBack();
    DeliverTriggerEnters();
}

void PhysicsModule::MarkChanged(GameObject& object) {
    if (auto it = _index.find(&object); it != _index.end())
        _watch[it->second].dirty = true;
}

void PhysicsModule::Recheck(size_t index) {
    EntryWatch& w = _watch[index];
    w.dirty = false;
    if (_entries[index].Changed()) {
        Refresh(*w.object);
        return;
    }
    // A layer or scale set back to what it was: nothing to rebuild, and nothing to compare
    // again until it moves.
    w.layer = w.object->layer;
    RecordScale(w);
}

void PhysicsModule::RebuildAndPush() {
    // With no rigid body's move waiting, nothing moves a transform between the rebuilds and
    // the pushes: one pass does both, each object's bodies rebuilt where its transform is and
    // pushed there, as separate passes over all rebuilds and then all pushes would leave them.
    size_t i = 0;
    while (i < _watch.size()) {
        if (MayHaveChanged(_watch[i])) {
            GameObject* object = _watch[i].object;
            Recheck(i);
            // A rebuild that found nothing left to build took the entry out; the last one
            // took its place and has yet to be looked at.
            if (i >= _watch.size() || _watch[i].object != object)
                continue;
        }
        PushPose(i);
        ++i;
    }
}

void PhysicsModule::RebuildChanged() {
    // The objects that may have changed, in the order of the entries; only they are compared
    // with what their bodies were built from.
    _changed.clear();
    for (EntryWatch& w : _watch)
        if (MayHaveChanged(w))
            _changed.push_back(w.object);
    for (GameObject* object : _changed)
        if (auto it = _index.find(object); it != _index.end())
            Recheck(it->second);
}

void PhysicsModule::ApplyTargets() {
    if (_pendingTargets == 0)
        return;
    _pendingTargets = 0;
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
    for (size_t i = 0; i < _entries.size(); ++i)
        PushPose(i);
}

void PhysicsModule::PushPose(size_t index) {
    EntryWatch& w = _watch[index];
    if (w.written) {
        if (WrittenPoseHolds(w))
            return;
        // Moved by code since the write-back; the version may not show it (the write left the
        // transform stale, and a stale transform's version stays as it is).
        w.written = false;
        PushMoved(_entries[index], w);
        return;
    }
    // Bodies are where their transforms were when last pushed; only a move since counts.
    if (w.pushed && w.pushedVersion == w.transform->WorldVersion())
        return;
    PushMoved(_entries[index], w);
}

void PhysicsModule::PushMoved(ObjectBodies& entry, EntryWatch& w) {
    const Transform& t = *w.transform;
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // Read after the values, which brings the transform up to date.
    w.pushedVersion = t.WorldVersion();
    w.pushed = true;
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
                if (!(position == w.writtenPosition) || !(rotation == w.writtenRotation))
                    Current().SetPose(part->id, position.Glm(), rotation.Glm());
                break;
        }
    }
}

void PhysicsModule::WriteBack() {
    physics::PhysicsWorld& world = Current();
    // A world at rest that skipped its step has nothing awake to read.
    if (world.MovingCount() == 0 || world.LastStepSkipped())
        return;
    for (size_t i = 0; i < _watch.size(); ++i) {
        EntryWatch& w = _watch[i];
        if (!w.writeBack)
            continue;
        physics::Pose pose;
        // A body asleep left its transform where the last write put it.
        if (!world.AwakePose(w.writeBack, pose))
            continue;
        // So did a body at rest.
        if (w.poseRead && pose.position == w.readPose.position &&
            pose.rotation == w.readPose.rotation)
            continue;
        w.readPose = pose;
        w.poseRead = true;
        Transform& t = *w.transform;
        t.SetPositionAndRotation(Vec3(pose.position), Quat(pose.rotation));
        if (w.ridingTrigger) {
            // The trigger follows the transform's pose, read back (a parent's placement rounds
            // the values) and pushed before the next step.
            w.writtenPosition = t.Position();
            w.writtenRotation = t.Rotation();
            continue;
        }
        // The transform works out its world pose when it is next asked; the body is where
        // the transform is until something moves it, which the local values will show.
        w.writtenPosition = Vec3(pose.position);
        w.writtenRotation = Quat(pose.rotation);
        w.written = true;
        w.writtenLocalPosition = t.LocalPosition();
        w.writtenLocalRotation = t.LocalRotation();
        w.writtenParent = t.Parent();
        w.writtenParentVersion = w.writtenParent ? w.writtenParent->WorldVersion() : 0;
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

void BodyFieldAssigned(Component& owner) {
    // A component not on an object (a tool listing a type's fields) has no bodies.
    if (!owner.HasGameObject())
        return;
    GameObject& object = owner.gameObject();
    if (PhysicsModule* physics = PhysicsOf(object))
        physics->MarkChanged(object);
}

void RefreshPhysicsOf(GameObject& object) {
    if (PhysicsModule* physics = PhysicsOf(object))
        physics->Refresh(object);
}

void LeavePhysics(GameObject& object) {
    if (PhysicsModule* physics = PhysicsOf(object))
        physics->Leave(object);
}

}  // namespace engine
