#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/TriggerEnter.h"

struct btCollisionAlgorithmCreateFunc;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine::physics {

class Body;
class CollisionLayers;
class OverlapFilter;

// The Bullet machinery of one world, built and torn down in the order Bullet needs.
class BulletWorld {
public:
    // The broadphase has room for this many bodies at a time.
    static constexpr size_t kMaxBodies = 16383;

    explicit BulletWorld(const CollisionLayers& layers);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& World() { return *_world; }

    void Step(float dt);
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

private:
    void UseSphereBoxContacts();

    std::unique_ptr<OverlapFilter> _filter;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _boxSphere;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
};

}  // namespace engine::physics
