#pragma once
// Connects scene objects to a physics world. Colliders and rigid bodies register with the
// module of their engine when they switch on and leave the world the moment they switch off or
// their object is destroyed. Each fixed step:
//   1. bodies whose fields, scale or layer changed are rebuilt (only objects whose fields were
//      set, or whose layer or scale differs, are compared with what they were built from);
//   2. pending MovePosition targets are applied to their transforms, then every static
//      collider is teleported to its transform's pose, every kinematic body moved there, and
//      every dynamic body that code moved since the last step teleported;
//   3. the world steps;
//   4. dynamic bodies write their pose back to their transforms;
//   5. trigger entries go to OnTriggerEnter of the components of both objects.
// The world is built anew for every scene, so a replayed level runs the same. Gravity and the
// layer table belong to that world: a scene sets them up with a PhysicsSettings component.
//
// The engine owns the module (engine.Add<PhysicsModule>()); colliders and bodies find it with
// engine.Find<PhysicsModule>(), and an engine without one simply has no physics.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/physics/Broadphase.h"

namespace engine {

namespace physics {
class PhysicsWorld;
struct TriggerEnter;
}  // namespace physics

class GameObject;
struct EntryWatch;
struct ObjectBodies;

class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    void OnFixedStep(Engine& engine, float dt) override;
    void OnSceneUnloading(Scene& scene) override;

    // For the current scene's world; layers are 0..31.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;
    void SetBroadphase(physics::Broadphase kind);

    // The world itself is the module's own (engine/physics/detail): for the engine's tests and
    // benchmarks, not for game code.
    physics::PhysicsWorld& World() { return Current(); }
    const physics::PhysicsWorld& World() const { return Current(); }
    // Objects with a collider or rigid body in the world.
    size_t ObjectCount() const;
    const ObjectBodies* Find(const GameObject& object) const;

    // For colliders and rigid bodies. Refresh rebuilds the object's bodies from its components
    // that are on now (none: it leaves the world). Leave takes it out whatever they say, for a
    // scene being torn down without switching anything off.
    void Refresh(GameObject& object);
    void Leave(GameObject& object);

    // Between steps: the object's triggers are tested at once at its transform's pose, and
    // what begins overlapping them is handed to OnTriggerEnter now, as a step would hand it.
    // The next step does not report those again. For a judgement that must not wait for the
    // next step to see where something has just been put.
    void CheckTriggersNow(GameObject& object);
    // Forgets that the trigger of `trigger` overlaps `other`'s bodies, so that while they
    // still overlap the next step or check reports `other` entering again: for a trigger
    // that chose to let a contact pass and wants another chance at it.
    void ForgetOverlap(GameObject& trigger, GameObject& other);

    // For BodyField: the object's bodies are compared with its components before the next step.
    void MarkChanged(GameObject& object);
    // For Rigidbody: a MovePosition or MoveRotation waits for the next step.
    void NoteTarget() { ++_pendingTargets; }

private:
    void Build(size_t index);
    void Unbind(ObjectBodies& entry);
    void Erase(GameObject& object);
    void Forget();
    void RebuildChanged();
    void RebuildAndPush();
    void Recheck(size_t index);
    void ApplyTargets();
    void PushPoses();
    void PushPose(size_t index);
    void PushMoved(ObjectBodies& entry, EntryWatch& watch);
    void WriteBack();
    void DeliverTriggerEnters();
    void Deliver(const std::vector<physics::TriggerEnter>& enters);

    // The current scene's world, built on first use (also by the const queries, which report
    // a fresh world's defaults).
    physics::PhysicsWorld& Current() const;

    mutable std::unique_ptr<physics::PhysicsWorld> _world;
    // A world replaced while its trigger entries are being handed out lives until they are.
    std::unique_ptr<physics::PhysicsWorld> _retired;
    bool _delivering = false;
    // One per object; the order depends only on the order of calls, so every run of the same
    // input builds and moves bodies alike.
    std::vector<ObjectBodies> _entries;
    std::vector<EntryWatch> _watch;  // one per entry, at the same index
    std::unordered_map<const GameObject*, size_t> _index;
    std::vector<GameObject*> _changed;  // scratch of RebuildChanged
    int _pendingTargets = 0;
};

// What a collider or rigid body does as it switches on or off, or goes: the same as
// Refresh / Leave on the module of the object's engine, and nothing in an engine without physics.
void RefreshPhysicsOf(GameObject& object);
void LeavePhysics(GameObject& object);

}  // namespace engine
