#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/OverlapFilter.h"
#include "engine/physics/detail/SteppedWorld.h"

namespace engine::physics {
namespace {

constexpr btScalar kHalfBounds = 1000;  // metres from the origin along each axis

// Contacts (manifolds) and contact algorithms kept ready in Bullet's pools; beyond them Bullet
// takes each from the heap, with the same results. The shipped level has at most about twenty
// pairs in contact at once. Bullet's own 4,096 of each are about 4.4 MB that the pools write
// through when the world is made: most of a headless run's page faults before its first frame.
constexpr int kContactPool = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
    return info;
}

// Bullet keeps contact points a little apart from each other (its breaking threshold) so that
// resting contacts stay stable; only points at or below zero distance mean the shapes overlap.
bool ShapesOverlap(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0) {
            return true;
        }
    }
    return false;
}

// Sweep and prune, the default: bodies launched together and rolling side by side keep their
// order along the axes, so a step only touches the few edges that cross, where the tree
// searches every moved body's neighbourhood anew and hands each neighbour on a layer that does
// not collide with itself to the filter, step after step. Bodies outside the bounds still
// collide correctly, only less cheaply. Nothing here casts rays, so Bullet's extra tree for
// them is left out.
std::unique_ptr<btBroadphaseInterface> MakeBroadphase(Broadphase kind) {
    if (kind == Broadphase::Tree)
        return std::make_unique<btDbvtBroadphase>();
    const btVector3 half(kHalfBounds, kHalfBounds, kHalfBounds);
    return std::make_unique<btAxisSweep3>(
        -half, half, static_cast<unsigned short>(BulletWorld::kSweepCapacity), nullptr, true);
}

// Gathers the bodies whose shapes overlap one trigger's, passing only the pairs the world's
// own filter would let meet.
class OverlapsOfTrigger : public btCollisionWorld::ContactResultCallback {
public:
    OverlapsOfTrigger(const Body& trigger, const OverlapFilter& filter,
                      std::vector<TriggerEnter>& out)
        : _trigger(trigger), _filter(filter), _out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's filter interface takes mutable proxies but only reads them.
        auto* own = const_cast<btBroadphaseProxy*>(_trigger.Object().getBroadphaseHandle());
        return own && proxy != own && _filter.needBroadphaseCollision(own, proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) {
            return 0;
        }
        const btCollisionObject* other = a->getCollisionObject() == &_trigger.Object()
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
        if (const Body* body = Body::From(other)) {
            _out.push_back({_trigger.Id(), body->Id()});
            if (body->IsTrigger()) {
                _out.push_back({body->Id(), _trigger.Id()});
            }
        }
        return 0;
    }

private:
    const Body& _trigger;
    const OverlapFilter& _filter;
    std::vector<TriggerEnter>& _out;
};

}  // namespace

BulletWorld::BulletWorld()
    : _filter(std::make_unique<OverlapFilter>()),
      _config(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_config.get())),
      _broadphase(MakeBroadphase(_kind)),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<SteppedWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                            _config.get())) {
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    UseSphereBoxContacts();
    // Pairs are otherwise processed in hash order, which differs between runs that add and
    // remove bodies in different patterns; sorted pairs make a rebuilt world replay exactly.
    _world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    _world->setGravity(btVector3(0, btScalar(-9.81), 0));
}

BulletWorld::~BulletWorld() {
    TearDown();
}

size_t BulletWorld::Capacity() const {
    return _kind == Broadphase::SweepAndPrune ? kSweepCapacity : SIZE_MAX;
}

void BulletWorld::ReleaseAll(Broadphase next) {
    TearDown();
    // Sweep and prune is remade even when kept: every handle of the old one is still in use.
    if (next != _kind || next == Broadphase::SweepAndPrune)
        UseBroadphase(next);
}

void BulletWorld::UseBroadphase(Broadphase kind) {
    auto fresh = MakeBroadphase(kind);
    fresh->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setBroadphase(fresh.get());
    _broadphase = std::move(fresh);
    _kind = kind;
}

void BulletWorld::TearDown() {
    // Pairs first, last to first so each removal is a swap: their contact algorithms and
    // manifolds go with them, and the proxies below then have no pairs left to search.
    btOverlappingPairCache& cache = *_broadphase->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    while (pairs.size() > 0) {
        btBroadphasePair& last = pairs[pairs.size() - 1];
        cache.removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, _dispatcher.get());
    }
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        // The tree allocates each proxy on its own; sweep and prune keeps them in one array
        // that goes with it, and unsorting each one's edges is what makes removal slow.
        if (object->getBroadphaseHandle() && _kind == Broadphase::Tree)
            _broadphase->destroyProxy(object->getBroadphaseHandle(), _dispatcher.get());
        object->setBroadphaseHandle(nullptr);
        object->setWorldArrayIndex(-1);
    }
    objects.clear();
    _world->getNonStaticRigidBodies().clear();
}

void BulletWorld::UseSphereBoxContacts() {
    // Bullet's default set-up runs its general convex test (GJK) for a ball on a box, every
    // step for every rolling ball; the direct test gives the same contact for much less.
    _sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere->m_swapped = true;
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             _sphereBox.get());
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             _boxSphere.get());
}

void BulletWorld::Step(float dt) {
    // No sub-steps and no interpolation: the caller owns the fixed step.
    _world->stepSimulation(dt, 0, dt);
}

bool BulletWorld::DynamicsAsleep() const {
    const auto& moving = _world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody& body = *moving[i];
        const int state = body.getActivationState();
        if (!body.isKinematicObject() && state != ISLAND_SLEEPING && state != DISABLE_SIMULATION)
            return false;
    }
    return true;
}

void BulletWorld::SetGravity(glm::vec3 gravity) {
    _world->setGravity(ToBullet(gravity));
}

glm::vec3 BulletWorld::Gravity() const {
    return ToGlm(_world->getGravity());
}

void BulletWorld::SetSolverIterations(int iterations) {
    _world->getSolverInfo().m_numIterations = std::max(iterations, 1);
}

int BulletWorld::SolverIterations() const {
    return _world->getSolverInfo().m_numIterations;
}

void BulletWorld::CollectOverlapsOf(const Body& trigger, std::vector<TriggerEnter>& out) {
    if (!trigger.IsAttached() || !trigger.IsTrigger()) {
        return;
    }
    OverlapsOfTrigger gather(trigger, *_filter, out);
    // contactTest takes a mutable object but only reads it.
    _world->contactTest(const_cast<btCollisionObject*>(&trigger.Object()), gather);
}

void BulletWorld::RefreshBounds(const Body& body) {
    if (body.IsAttached()) {
        _world->updateSingleAabb(const_cast<btCollisionObject*>(&body.Object()));
    }
}

void BulletWorld::CollectTriggerOverlaps(std::vector<TriggerEnter>& out) const {
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        // Triggers are the bodies without contact response: the flag is on Bullet's objects,
        // which the step has just read, so most contacts are passed over without a body.
        if (manifold->getBody0()->hasContactResponse() &&
            manifold->getBody1()->hasContactResponse()) {
            continue;
        }
        const Body* a = Body::From(manifold->getBody0());
        const Body* b = Body::From(manifold->getBody1());
        if (!a || !b || !(a->IsTrigger() || b->IsTrigger()) || !ShapesOverlap(*manifold)) {
            continue;
        }
        if (a->IsTrigger()) {
            out.push_back({a->Id(), b->Id()});
        }
        if (b->IsTrigger()) {
            out.push_back({b->Id(), a->Id()});
        }
    }
}

}  // namespace engine::physics
