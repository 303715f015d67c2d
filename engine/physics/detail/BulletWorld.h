#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Broadphase.h"
#include "engine/physics/detail/TriggerEnter.h"

struct btCollisionAlgorithmCreateFunc;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine::physics {

class Body;
class OverlapFilter;

// The Bullet machinery of one world, built and torn down in the order Bullet needs.
class BulletWorld {
public:
    // Bodies the sweep-and-prune broadphase has room for at a time.
    static constexpr size_t kSweepCapacity = 16383;

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& World() { return *_world; }

    Broadphase GetBroadphase() const { return _kind; }
    // Bodies the current broadphase can hold.
    size_t Capacity() const;
    // Takes every object out in one pass, in time linear in objects and pairs, where removing
    // them one by one costs a pass over all pairs (and, sweeping, over all edges) each, and
    // goes on with a fresh broadphase of the given kind. The objects are left as if never
    // added; their owners must not remove them again.
    void ReleaseAll(Broadphase next);
    // The same for a world about to be destroyed: nothing may be added afterwards.
    void TearDown();

    void Step(float dt);
    // True when no dynamic body in the simulation is awake (kinematic ones are not asked).
    bool DynamicsAsleep() const;
    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;
    void SetSolverIterations(int iterations);
    int SolverIterations() const;

    // Appends every (trigger, other) pair whose shapes overlap as of the last step's contact
    // pass; a pair may appear more than once (one entry per compound child).
    void CollectTriggerOverlaps(std::vector<TriggerEnter>& out) const;
    // Appends the same pairs for one attached trigger body, tested now at its current pose
    // against the others where the last step left them.
    void CollectOverlapsOf(const Body& trigger, std::vector<TriggerEnter>& out);
    // Brings an attached body's bounds in the broadphase to its current pose, which a step
    // otherwise does: for a test between steps of a body moved since the last one.
    void RefreshBounds(const Body& body);

private:
    void UseSphereBoxContacts();
    void UseBroadphase(Broadphase kind);

    std::unique_ptr<OverlapFilter> _filter;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _boxSphere;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    Broadphase _kind = Broadphase::SweepAndPrune;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
};

}  // namespace engine::physics
