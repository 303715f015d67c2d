// The final launch of the shipped level beside Bullet alone. The built-in player plays the level
// with the score raised as part two ends so that 50, 200 or 1000 coins fly; just before the
// first physics step with the coins, the module's Bullet world is copied body for body into a
// plain Bullet world set up as the module sets up its own (the same broadphase, pair filter,
// contact tests, solver passes and gravity; the same shapes, poses, velocities, materials and
// sleeping states). The level then plays to its end; right after each of the module's steps the
// copy takes a step of the same length, so both are timed (the thread's CPU time) at the same
// moment of the machine's load, each after a frame of the game. Goal: the module's steps within
// 1.03x of Bullet's at 200 and 1000 coins. The coins have to end where Bullet alone puts them
// (the largest gap is reported), or the two did not do the same work.
//
// Bullet's own step inside each world is timed as well (from its internal tick callbacks, which
// leave out only the few loops around the tick): `bullet_in_module_over_copy` is Bullet's work
// in the module's world against the copy's (how the module sets Bullet up), `module_over_own_tick`
// the module's whole step against the Bullet tick inside it (what the module adds around Bullet).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/EngineModule.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "tests/soak/HeadlessLevel.h"

namespace {

// The thread's CPU time: on a machine shared with other builds, wall time mostly measures them.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};
using engine::physics::Body;
using engine::physics::PhysicsWorld;
using headless_level::HeadlessLevel;

constexpr uint64_t kSeed = 1;
constexpr double kLevelCap = 400;  // seconds of run time; paying 1000 coins takes a while
constexpr int kScorePerCoin = 10;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

// Bullet's internal tick of one world, summed while `on`.
struct TickTime {
    Clock::time_point began;
    double ms = 0;
    static TickTime& Of(btDynamicsWorld* world) {
        return *static_cast<TickTime*>(world->getWorldUserInfo());
    }
    static void Before(btDynamicsWorld* world, btScalar) { Of(world).began = Clock::now(); }
    static void After(btDynamicsWorld* world, btScalar) {
        Of(world).ms += Ms(Clock::now() - Of(world).began);
    }
    void Watch(btDynamicsWorld& world) {
        world.setInternalTickCallback(&TickTime::Before, this, true);
        world.setInternalTickCallback(&TickTime::After, this, false);
    }
};

int DynamicBodies(btDiscreteDynamicsWorld& world) {
    int n = 0;
    for (int i = 0; i < world.getNonStaticRigidBodies().size(); ++i)
        n += world.getNonStaticRigidBodies()[i]->isStaticOrKinematicObject() ? 0 : 1;
    return n;
}

// The module's pair rule in Bullet's own terms: the layers' groups and masks, and no pair of
// two bodies that nothing simulates unless one of them is a trigger.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !oa->hasContactResponse() || !ob->hasContactResponse() ||
               !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
    }
};

// A plain Bullet world holding a copy of every body of the module's world, in the same order.
struct BulletCopy {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    LayerFilter filter;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<const btCollisionObject*> sources;  // the module's body of each copy

    explicit BulletCopy(PhysicsWorld& module) {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
        if (module.GetBroadphase() == engine::physics::Broadphase::Tree)
            broadphase = std::make_unique<btDbvtBroadphase>();
        else
            broadphase = std::make_unique<btAxisSweep3>(
                btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 16383, nullptr, true);
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver,
                                                          &config);
        btDiscreteDynamicsWorld& from = module.Native();
        world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        world->getSolverInfo().m_numIterations = from.getSolverInfo().m_numIterations;
        world->setGravity(from.getGravity());
        // Bullet orders its pairs by the proxies' numbers; added in the order of the module's
        // numbers, the copies meet their pairs in the same order.
        std::vector<const btRigidBody*> order;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i)
            order.push_back(btRigidBody::upcast(from.getCollisionObjectArray()[i]));
        std::stable_sort(
            order.begin(), order.end(), [](const btRigidBody* a, const btRigidBody* b) {
                return a->getBroadphaseHandle()->m_uniqueId < b->getBroadphaseHandle()->m_uniqueId;
            });
        for (const btRigidBody* body : order)
            Copy(module, *body);
    }
    ~BulletCopy() {
        for (auto& body : bodies)
            world->removeRigidBody(body.get());
    }

    void Copy(PhysicsWorld& module, const btRigidBody& src) {
        const btScalar inverse = src.getInvMass();
        btRigidBody::btRigidBodyConstructionInfo info(
            inverse > 0 ? 1 / inverse : 0, nullptr,
            const_cast<btCollisionShape*>(src.getCollisionShape()), src.getLocalInertia());
        info.m_startWorldTransform = src.getWorldTransform();
        info.m_friction = src.getFriction();
        info.m_rollingFriction = src.getRollingFriction();
        info.m_restitution = src.getRestitution();
        info.m_linearDamping = src.getLinearDamping();
        info.m_angularDamping = src.getAngularDamping();
        info.m_linearSleepingThreshold = src.getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = src.getAngularSleepingThreshold();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setCollisionFlags(src.getCollisionFlags());
        copy->setFlags(src.getFlags());
        copy->setInterpolationWorldTransform(src.getInterpolationWorldTransform());
        copy->setLinearVelocity(src.getLinearVelocity());
        copy->setAngularVelocity(src.getAngularVelocity());
        const Body* body = Body::From(&src);
        const uint32_t layer = body ? body->Layer() : 0;
        int mask = 0;
        for (uint32_t other = 0; other < 32; ++other)
            if (module.LayersCollide(layer, other))
                mask |= int(1u << other);
        world->addRigidBody(copy.get(), int(1u << layer), mask);
        if (src.getFlags() & BT_DISABLE_WORLD_GRAVITY)
            copy->setGravity(btVector3(0, 0, 0));
        // Bullet puts the static ones to sleep itself, and so does the module except for its
        // triggers and kinematic bodies, kept awake; the rest are as the module left them.
        if (!src.isStaticObject() || src.getActivationState() == DISABLE_DEACTIVATION) {
            copy->forceActivationState(src.getActivationState());
            copy->setDeactivationTime(src.getDeactivationTime());
        }
        bodies.push_back(std::move(copy));
        sources.push_back(&src);
    }
};

// Times each physics step of the module (one edge runs before it, one after) and copies its
// world just before the first step with the coins.
struct LaunchTimer {
    template <bool Start>
    struct Edge : engine::EngineModule {
        LaunchTimer* timer;
        explicit Edge(LaunchTimer* t) : timer(t) {}
        void OnFixedStep(engine::Engine&, float dt) override {
            if (Start)
                timer->Before(dt);
            else if (timer->copy)
                timer->After();
        }
    };
    HeadlessLevel* run = nullptr;
    int coins = 0;
    bool armed = false;  // part three has begun
    std::unique_ptr<BulletCopy> copy;
    std::vector<float> dts;
    std::vector<double> moduleMs, bulletMs;
    TickTime moduleTick, copyTick;
    Clock::time_point began;

    void Before(float dt) {
        if (armed && !copy && DynamicBodies(run->Physics().World().Native()) >= coins) {
            copy = std::make_unique<BulletCopy>(run->Physics().World());
            moduleTick.Watch(run->Physics().World().Native());
            copyTick.Watch(*copy->world);
        }
        if (copy)
            dts.push_back(dt);
        began = Clock::now();
    }
    void After() {
        moduleMs.push_back(Ms(Clock::now() - began));
        const float dt = dts.back();
        const auto start = Clock::now();
        copy->world->stepSimulation(dt, 0, dt);
        bulletMs.push_back(Ms(Clock::now() - start));
    }
    void Around(HeadlessLevel& level) {
        run = &level;
        level.engine.Remove<engine::PhysicsModule>();
        level.engine.Add<Edge<true>>(this);
        level.engine.Add<engine::PhysicsModule>();
        level.engine.Add<Edge<false>>(this);
    }
};

struct Launch {
    std::vector<double> moduleMs, bulletMs;
    double moduleTickMs = 0, copyTickMs = 0;
    int coins = 0;
    double gap = -1;  // metres, the largest between a coin's two ends
    int apart = 0;    // coins that ended more than a millimetre from their copies
};

Launch PlayLaunch(int coins) {
    LaunchTimer timer;
    timer.coins = coins;
    HeadlessLevel run(kSeed);
    timer.Around(run);
    run.Load();
    game::AutoPlayer player(kSeed);
    bool over = false;
    if (game::LevelManager* level = game::LevelManager::main.Get()) {
        // Added before the piggy bank's own handler, so it counts the raised score.
        level->OnSecondPartEndedEvent.Add([&] {
            timer.armed = true;
            if (game::LevelProgress* progress = game::LevelProgress::main.Get())
                progress->SetScore(coins * kScorePerCoin);
        });
        level->OnLevelEnd.Add([&] { over = true; });
    }
    while (!over && run.RunTime() < kLevelCap)
        run.Tick(player.Step(run.engine));
    Launch out;
    if (!timer.copy)
        return out;
    out.moduleMs = timer.moduleMs;
    out.bulletMs = timer.bulletMs;
    out.moduleTickMs = timer.moduleTick.ms;
    out.copyTickMs = timer.copyTick.ms;
    BulletCopy& copy = *timer.copy;
    // Coins still in the module's world, each against its copy.
    btDiscreteDynamicsWorld& module = run.Physics().World().Native();
    std::unordered_set<const btCollisionObject*> alive;
    for (int i = 0; i < module.getNumCollisionObjects(); ++i)
        alive.insert(module.getCollisionObjectArray()[i]);
    out.gap = 0;
    for (size_t i = 0; i < copy.sources.size(); ++i) {
        const btCollisionObject* src = copy.sources[i];
        if (src->isStaticOrKinematicObject() || !alive.count(src))
            continue;
        ++out.coins;
        const btVector3 d =
            src->getWorldTransform().getOrigin() - copy.bodies[i]->getWorldTransform().getOrigin();
        out.gap = std::max(out.gap, double(d.length()));
        out.apart += d.length() > btScalar(0.001) ? 1 : 0;
    }
    timer.copy.reset();  // before the level, whose shapes it shares
    return out;
}

void BM_LaunchBesideBullet(benchmark::State& state) {
    const int coins = int(state.range(0));
    std::vector<double> ratios, moduleMedians, bulletMedians, tickRatios, ownRatios;
    double gap = 0;
    int dynamic = 0, apart = 0;
    size_t steps = 0;
    for (auto _ : state) {
        Launch launch = PlayLaunch(coins);
        if (launch.bulletMs.empty()) {
            state.SkipWithError("the coins were never launched");
            return;
        }
        ratios.push_back(Sum(launch.moduleMs) / Sum(launch.bulletMs));
        tickRatios.push_back(launch.moduleTickMs / launch.copyTickMs);
        ownRatios.push_back(Sum(launch.moduleMs) / launch.moduleTickMs);
        moduleMedians.push_back(Median(launch.moduleMs));
        bulletMedians.push_back(Median(launch.bulletMs));
        gap = std::max(gap, launch.gap);
        dynamic = launch.coins;
        apart = std::max(apart, launch.apart);
        steps = launch.moduleMs.size();
    }
    state.counters["module_over_bullet"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["bullet_in_module_over_copy"] = Median(tickRatios);
    state.counters["module_over_own_tick"] = Median(ownRatios);
    state.counters["module_step_median_ms"] = Median(moduleMedians);
    state.counters["bullet_step_median_ms"] = Median(bulletMedians);
    state.counters["steps"] = double(steps);
    state.counters["coins_compared"] = dynamic;
    state.counters["max_coin_gap_m"] = gap;
    state.counters["coins_apart"] = apart;
    state.SetLabel("goal: <= 1.03x at 200 and 1000 coins");
}
BENCHMARK(BM_LaunchBesideBullet)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
