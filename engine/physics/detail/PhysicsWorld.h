#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BodyId.h"
#include "engine/physics/detail/BodyDesc.h"
#include "engine/physics/detail/BodyPool.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/CollisionLayers.h"
#include "engine/physics/detail/Pose.h"
#include "engine/physics/detail/TriggerEnter.h"
#include "engine/physics/detail/TriggerTracker.h"

namespace engine::physics {

class Body;

// A rigid-body world on Bullet. Bodies are named by plain ids; every operation accepts an id
// that is none, unknown or already removed and then does nothing (or returns a default).
// Nothing calls back into the caller: trigger entries are read after Step, so the caller is
// free to add and remove bodies while it handles them.
//
// Runs repeat exactly for the same binary, the same calls and the same fixed step, as long as
// the world is built anew for each run rather than restored.
class PhysicsWorld {
public:
    PhysicsWorld();
    // Takes every body out at once: tearing down a world costs time linear in its bodies.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A sweep-and-prune world that is full moves every body to the tree first (with a
    // warning): a world never refuses a body.
    BodyId Add(const BodyDesc& desc);
    // Puts the bodies added to a tree world since the last step into Bullet's world now; the
    // next step does so anyway.
    void AttachPending();
    // Takes the body out at once; its id is invalid from now on, also in TriggerEnters.
    void Remove(BodyId id);
    // False for a removed body's id and for any other world's id.
    bool IsValid(BodyId id) const;
    // The number every id of this world carries, unique in the process.
    uint32_t Number() const { return _bodies.WorldNumber(); }
    size_t Count() const { return _bodies.Count(); }
    // Dynamic and kinematic bodies in the simulation.
    size_t MovingCount() const;
    uint64_t User(BodyId id) const;
    // Bullet's own world beneath, for the benchmarks that set the module beside Bullet alone.
    btDiscreteDynamicsWorld& Native() { return _bullet->World(); }

    // Teleports: the body is at the pose now, with no velocity gained from the jump. This is
    // how colliders that follow a transform are kept in place before each step.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
    // A kinematic body reaches the pose during the next step, moving with the velocity that
    // takes it there, so what it pushes is pushed right. Other bodies are teleported.
    void MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);
    Pose GetPose(BodyId id) const;
    // The pose of a body that is awake; false for one asleep (which has not moved since it
    // fell asleep) or unknown.
    bool AwakePose(BodyId id, Pose& pose) const;

    glm::vec3 Velocity(BodyId id) const;
    // Velocity changes affect dynamic bodies only and ignore their mass.
    void SetVelocity(BodyId id, glm::vec3 velocity);
    void AddVelocityChange(BodyId id, glm::vec3 change);

    // A switched-off body leaves the simulation (no contacts, no trigger entries) but keeps
    // its id, pose and settings; switched on while inside a trigger, it enters it anew.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;

    // Moves every body to the new broadphase; what overlapped still overlaps, and nothing
    // enters a trigger anew.
    void SetBroadphase(Broadphase kind);
    Broadphase GetBroadphase() const;
    // Bodies the world holds before its sweep-and-prune broadphase must give way to the tree.
    size_t Capacity() const;

    void SetLayersCollide(uint32_t a, uint32_t b, bool collide);
    bool LayersCollide(uint32_t a, uint32_t b) const { return _layers.Collide(a, b); }
    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;
    // Passes of the contact solver per step (at least 1; Bullet's default is 10). Scenes whose
    // bodies do not stack converge in a few.
    void SetSolverIterations(int iterations);
    int SolverIterations() const;

    // One fixed step of dt seconds.
    //
    // A world at rest skips its steps: when every dynamic body sleeps, nothing was added,
    // removed, moved, switched or reconfigured since the last step, and the last step taken
    // began with every dynamic body asleep, Bullet would only test the same resting contacts
    // again and change nothing but their age. Poses, velocities, sleep and trigger entries
    // come out as if it had stepped. After a change the step that sees it is taken (the
    // bounds, pairs, contacts and trigger overlaps it brings are found there); after a
    // kinematic body's move, one more, which takes the velocity of that move back to rest.
    // Only with sweep and prune: the tree rebalances itself a little every step, and its
    // shape decides the order new pairs are found in later.
    void Step(float dt);
    // For the tests and benchmarks that set a world beside one that steps every time, or
    // that change Bullet's world behind this one's back through Native().
    void SetSkipsQuietSteps(bool skip) { _skipsQuietSteps = skip; }
    // Steps skipped so far as above, and whether the last one was.
    size_t SkippedSteps() const { return _skippedSteps; }
    bool LastStepSkipped() const { return _lastSkipped; }
    // Pairs that began overlapping during the last step, in a stable order. The list stays
    // as it is until the next Step; ids in it may have been removed since (check IsValid).
    // Overlap is judged in the step's contact pass: static and kinematic bodies at the poses
    // given before the step, dynamic bodies where the previous step left them. A body that
    // crosses a trigger completely within one step is not seen.
    const std::vector<TriggerEnter>& TriggerEnters() const { return _triggers.Enters(); }
    // Tests one trigger body now, at the pose last given to it, against the other bodies
    // where the last step left them or where they were put since. Returns the pairs that begin
    // overlapping (sorted); they count as overlapping from now on, so no step reports them again
    // while they last. Nothing for a body that is not a trigger or is switched off.
    std::vector<TriggerEnter> CheckTriggerNow(BodyId trigger);
    // Forgets that two bodies overlap: while they still do, the next step or check reports
    // them as a new entry.
    void ForgetOverlap(BodyId a, BodyId b) {
        _stirred = true;
        _triggers.ForgetPair(a, b);
    }

private:
    Body* Find(BodyId id) const { return _bodies.Find(id); }
    void ReinsertAll();
    // Every body goes into Bullet's world through here.
    void Attach(Body& body);
    void Moved(Body& body, bool jumped);

    // Declared in this order so bodies leave the Bullet world before it is torn down, and the
    // layer table outlives the bodies that read it.
    CollisionLayers _layers;
    std::unique_ptr<BulletWorld> _bullet;
    BodyPool _bodies;
    TriggerTracker _triggers;
    // Bodies added to a tree world wait here until the next step (or anything that needs
    // them in Bullet's world), so a load goes in as one batch.
    std::vector<BodyId> _pending;
    // Bodies that jumped since the last step; what touches them is woken before it.
    std::vector<BodyId> _jumped;
    std::vector<Body*> _wakeScratch;
    // Static colliders awake for the next step only (Body::WakeForStep).
    std::vector<BodyId> _awakeForStep;
    // Something changed since the last step (set by every operation that can change what a
    // step does), a kinematic body among it; the last step taken left the world at rest;
    // and whether the steps of a world at rest are skipped.
    bool _stirred = true;
    bool _kinematicMoved = false;
    bool _settled = false;
    bool _lastSkipped = false;
    bool _skipsQuietSteps = true;
    size_t _skippedSteps = 0;
};

}  // namespace engine::physics
