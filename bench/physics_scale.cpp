// How the physics module grows with the size of a scene:
//  - loading and restarting a scene of N bodies (goal: 10,000 in under 100 ms each, and twice
//    the bodies at most 2.2x the time);
//  - a step of 1,000 rolling coins through the module beside the same bodies stepped by Bullet
//    alone (goal: the module's whole step within 1.1x of Bullet's);
//  - 100,000 static bodies in one world: loaded, stepped and restarted without an error, and
//    the step alone beside Bullet's with the same bodies (goal: within 1.5x);
//  - the track's pattern, colliders on child objects carried along every step while coins rest
//    elsewhere (goal: a step under 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kCoinLayer = 5;
constexpr float kCoinRadius = 0.2f;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Counts the errors logged while it lives.
struct ErrorCount {
    int errors = 0;
    int sink;
    ErrorCount()
        : sink(Log::AddSink([this](LogLevel level, const std::string& text) {
              if (level == LogLevel::Error) {
                  if (errors == 0)
                      Log::WriteToStderr(level, text);
                  ++errors;
              }
          })) {}
    ~ErrorCount() { Log::RemoveSink(sink); }
};

// The scene set-up every scene here starts with; large scenes pick the broadphase whose load
// grows linearly.
PhysicsSettings* Settings(Scene& scene, bool large) {
    auto* settings = scene.CreateObject("Physics")->AddComponent<PhysicsSettings>();
    settings->ignoreLayerPairs = {{kCoinLayer, kCoinLayer, 0}};
    if (large)
        settings->broadphase = "tree";
    return settings;
}

GameObject* Tile(Scene& scene, Vec3 position, Vec3 size, Transform* parent = nullptr) {
    GameObject* o = scene.CreateObject("Tile", parent);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

Rigidbody* Coin(Scene& scene, Vec3 position) {
    GameObject* o = scene.CreateObject("Coin");
    o->layer = kCoinLayer;
    o->transform().SetPosition(position);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = kCoinRadius;
    sphere->rollingFriction = 0.05f;
    return o->AddComponent<Rigidbody>();
}

// Half static tiles in a square grid, half coins resting one on each tile.
void TilesAndCoins(Scene& scene, int bodies) {
    Scene::AwakeBatch batch(scene);
    Settings(scene, true);
    const int pairs = bodies / 2;
    int side = 1;
    while (side * side < pairs)
        ++side;
    for (int i = 0; i < pairs; ++i) {
        const float x = 1.5f * float(i % side), z = 1.5f * float(i / side);
        Tile(scene, {x, -0.5f, z}, {1, 1, 1});
        Coin(scene, {x, kCoinRadius, z});
    }
}

struct World {
    Engine engine;
    PhysicsModule& physics = engine.Add<PhysicsModule>();
    World() { engine.time().fixedDelta = kStep; }
};

// Until every body is in Bullet's world, ready for the first step.
void Settle(World& world) {
    world.physics.World().AttachPending();
}

// Loading and restarting run over the same sizes (doubling, to show the growth), each timed by
// hand around the part that counts.
void SceneSizes(benchmark::internal::Benchmark* b) {
    b->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Loading: N bodies into an empty scene, until they are all in the world and it has taken its
// first step (the step that pays for what the load left undone is part of the load).
void BM_LoadBodies(benchmark::State& state) {
    const int bodies = int(state.range(0));
    ErrorCount errors;
    for (auto _ : state) {
        World world;
        const auto start = Clock::now();
        TilesAndCoins(world.engine.ResetScene("Load"), bodies);
        Settle(world);
        world.physics.OnFixedStep(world.engine, kStep);
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
    auto check = std::make_unique<World>();
    TilesAndCoins(check->engine.ResetScene("Load"), bodies);
    Settle(*check);
    auto start = Clock::now();
    check->physics.OnFixedStep(check->engine, kStep);
    state.counters["first_step_ms"] = 1000 * Seconds(Clock::now() - start);
    state.counters["bodies"] = double(check->physics.World().Count());
    // An engine going with its scene still loaded (not part of the load's time).
    start = Clock::now();
    check.reset();
    state.counters["teardown_ms"] = 1000 * Seconds(Clock::now() - start);
    state.counters["errors"] = errors.errors;
}
BENCHMARK(BM_LoadBodies)->Apply(SceneSizes);

// Restarting: the scene of N bodies torn down and the same built again.
void BM_RestartBodies(benchmark::State& state) {
    const int bodies = int(state.range(0));
    ErrorCount errors;
    World world;
    TilesAndCoins(world.engine.ResetScene("Restart"), bodies);
    world.engine.Tick(kStep);
    for (auto _ : state) {
        const auto start = Clock::now();
        TilesAndCoins(world.engine.ResetScene("Restart"), bodies);
        Settle(world);
        state.SetIterationTime(Seconds(Clock::now() - start));
        state.PauseTiming();
        world.engine.Tick(kStep);  // a stepped world has contacts to tear down
        state.ResumeTiming();
    }
    state.counters["bodies"] = double(world.physics.World().Count());
    state.counters["errors"] = errors.errors;
}
BENCHMARK(BM_RestartBodies)->Apply(SceneSizes);

// 1,000 coins rolling along a floor of 20 lanes; flung again every 100 steps so they keep
// rolling instead of falling asleep.
constexpr int kRollingCoins = 1000;
constexpr int kLanes = 20;
constexpr int kLaneTiles = 40;

Vec3 LaneTile(int lane, int tile) {
    return {-float(tile) + 0.5f, -0.5f, 2.0f * float(lane)};
}
Vec3 RollingCoin(int i) {
    return {-0.5f * float(i / kLanes % 50), kCoinRadius, 2.0f * float(i % kLanes)};
}
constexpr float kFling = -4.0f;

void BM_StepRollingCoinsModule(benchmark::State& state) {
    World world;
    std::vector<Rigidbody*> coins;
    {
        Scene& scene = world.engine.ResetScene("Rolling");
        Scene::AwakeBatch batch(scene);
        Settings(scene, false);
        for (int lane = 0; lane < kLanes; ++lane)
            for (int t = 0; t < kLaneTiles; ++t)
                Tile(scene, LaneTile(lane, t), {1, 1, 1.6f});
        for (int i = 0; i < kRollingCoins; ++i)
            coins.push_back(Coin(scene, RollingCoin(i)));
    }
    world.engine.Tick(kStep);
    long step = 0;
    for (auto _ : state) {
        if (step++ % 100 == 0)
            for (Rigidbody* coin : coins)
                coin->AddVelocityChange({kFling, 0, 0});
        // The module's whole step: rebuild checks, poses in, Bullet's step, poses out, triggers.
        world.physics.OnFixedStep(world.engine, kStep);
    }
    state.counters["bodies"] = double(world.physics.World().Count());
}
BENCHMARK(BM_StepRollingCoinsModule)->Unit(benchmark::kMillisecond);

// The same bodies in a Bullet world set up as the module sets up its own, stepped directly.
struct RawBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btAxisSweep3 broadphase{btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 16383,
                            nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape tileShape{btVector3(0.5f, 0.5f, 0.8f)};
    btSphereShape coinShape{kCoinRadius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> coins;

    RawBullet() {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.setGravity(btVector3(0, btScalar(-9.81), 0));
        // Coins pass through each other, as the coin layer does in the scene.
        const int coinGroup = 2, tileGroup = 1;
        for (int lane = 0; lane < kLanes; ++lane)
            for (int t = 0; t < kLaneTiles; ++t)
                Add(0, &tileShape, LaneTile(lane, t), tileGroup, coinGroup);
        for (int i = 0; i < kRollingCoins; ++i)
            coins.push_back(Add(1, &coinShape, RollingCoin(i), coinGroup, tileGroup));
    }
    ~RawBullet() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    btRigidBody* Add(float mass, btCollisionShape* shape, Vec3 p, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_rollingFriction = mass > 0 ? 0.05f : 0.0f;
        info.m_angularDamping = 0.05f;
        info.m_linearSleepingThreshold = 0.05f;
        info.m_angularSleepingThreshold = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), group, mask);
        return bodies.back().get();
    }
};

void BM_StepRollingCoinsRawBullet(benchmark::State& state) {
    auto raw = std::make_unique<RawBullet>();
    raw->world.stepSimulation(kStep, 0, kStep);
    long step = 0;
    for (auto _ : state) {
        if (step++ % 100 == 0)
            for (btRigidBody* coin : raw->coins) {
                coin->setLinearVelocity(coin->getLinearVelocity() + btVector3(kFling, 0, 0));
                coin->activate(true);
            }
        raw->world.stepSimulation(kStep, 0, kStep);
    }
    state.counters["bodies"] = double(raw->world.getNumCollisionObjects());
}
BENCHMARK(BM_StepRollingCoinsRawBullet)->Unit(benchmark::kMillisecond);

// 100,000 static boxes in one world: the load, ten steps and a restart, each timed once.
void BM_HundredThousandStatic(benchmark::State& state) {
    constexpr int kBodies = 100000;
    constexpr int kSide = 316;
    auto build = [](Scene& scene) {
        Scene::AwakeBatch batch(scene);
        Settings(scene, true);
        for (int i = 0; i < kBodies; ++i)
            Tile(scene, {1.5f * float(i % kSide), -0.5f, 1.5f * float(i / kSide)}, {1, 1, 1});
    };
    ErrorCount errors;
    double loadS = 0, stepS = 0, restartS = 0;
    size_t loaded = 0, restarted = 0;
    for (auto _ : state) {
        World world;
        auto start = Clock::now();
        build(world.engine.ResetScene("Static"));
        Settle(world);
        loaded = world.physics.World().Count();
        loadS += Seconds(Clock::now() - start);
        start = Clock::now();
        for (int i = 0; i < 10; ++i)
            world.engine.Tick(kStep);
        stepS += Seconds(Clock::now() - start) / 10;
        start = Clock::now();
        build(world.engine.ResetScene("Static"));
        Settle(world);
        restarted = world.physics.World().Count();
        restartS += Seconds(Clock::now() - start);
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = 1000 * loadS / n;
    state.counters["step_ms"] = 1000 * stepS / n;
    state.counters["restart_ms"] = 1000 * restartS / n;
    state.counters["bodies_loaded"] = double(loaded);
    state.counters["bodies_restarted"] = double(restarted);
    state.counters["errors"] = errors.errors;
    if (loaded != kBodies || restarted != kBodies || errors.errors)
        state.SkipWithError("the world did not take every body");
}
BENCHMARK(BM_HundredThousandStatic)->Iterations(1)->Unit(benchmark::kMillisecond);

// The step alone of a world of 100,000 static boxes that nothing moves, through the module and
// in Bullet alone with the same boxes (its own defaults: the tree broadphase, statics added as
// static). Goal: the module's within 1.5x of Bullet's.
constexpr int kStaticBodies = 100000;
constexpr int kStaticSide = 316;

Vec3 StaticTile(int i) {
    return {1.5f * float(i % kStaticSide), -0.5f, 1.5f * float(i / kStaticSide)};
}

// Bullet alone with the same boxes, stepped directly: its own defaults (the tree broadphase,
// statics added as static).
struct StaticBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    StaticBullet() {
        for (int i = 0; i < kStaticBodies; ++i) {
            const Vec3 p = StaticTile(i);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &box);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~StaticBullet() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
};

struct StaticModule {
    World world;
    StaticModule() {
        Scene& scene = world.engine.ResetScene("Static");
        Scene::AwakeBatch batch(scene);
        Settings(scene, true);
        for (int i = 0; i < kStaticBodies; ++i)
            Tile(scene, StaticTile(i), {1, 1, 1});
    }
    void Step() { world.physics.OnFixedStep(world.engine, kStep); }
};

template <class Stepped>
void BM_HundredThousandStaticStepOf(benchmark::State& state) {
    Stepped stepped;
    stepped.Step();
    for (auto _ : state)
        stepped.Step();
    state.counters["bodies"] = double(kStaticBodies);
}
BENCHMARK(BM_HundredThousandStaticStepOf<StaticModule>)
    ->Name("BM_HundredThousandStaticStep")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredThousandStaticStepOf<StaticBullet>)
    ->Name("BM_HundredThousandStaticStepBullet")
    ->Unit(benchmark::kMillisecond);

// The two side by side: both worlds built and stepped a while first (Bullet's tree settles its
// static bodies over the first steps), then each iteration times one step of each, one after
// the other, by the thread's CPU time, so both meet the machine's load alike.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_HundredThousandStaticBesideBullet(benchmark::State& state) {
    StaticModule module;
    StaticBullet bullet;
    for (int i = 0; i < 200; ++i) {
        module.Step();
        bullet.Step();
    }
    std::vector<double> moduleMs, bulletMs;
    for (auto _ : state) {
        double t = ThreadMs();
        module.Step();
        moduleMs.push_back(ThreadMs() - t);
        t = ThreadMs();
        bullet.Step();
        bulletMs.push_back(ThreadMs() - t);
    }
    double moduleSum = 0, plain = 0;
    for (size_t i = 0; i < moduleMs.size(); ++i) {
        moduleSum += moduleMs[i];
        plain += bulletMs[i];
    }
    std::sort(moduleMs.begin(), moduleMs.end());
    std::sort(bulletMs.begin(), bulletMs.end());
    state.counters["module_median_ms"] = moduleMs[moduleMs.size() / 2];
    state.counters["bullet_median_ms"] = bulletMs[bulletMs.size() / 2];
    state.counters["module_over_bullet"] = moduleSum / plain;
    state.SetLabel("goal: <= 1.5x");
}
BENCHMARK(BM_HundredThousandStaticBesideBullet)->Iterations(100)->Unit(benchmark::kMillisecond);

// Carries its children (the track's pieces, colliders without a body) along +z.
class TrackCarrier : public Component {
    ENGINE_COMPONENT(TrackCarrier)
public:
    void FixedUpdate() override {
        Vec3 p = transform().Position() + Vec3{0, 0, 2 * kStep};
        transform().SetPosition(p.z > 30 ? Vec3{p.x, p.y, p.z - 60} : p);
    }
};

// 3,000 track pieces on 30 carriers moving every step, 3,000 coins resting on tiles elsewhere;
// with sweep and prune (0) and with the tree (1).
void BM_StepTrackPattern(benchmark::State& state) {
    World world;
    {
        Scene& scene = world.engine.ResetScene("Track");
        Scene::AwakeBatch batch(scene);
        Settings(scene, state.range(0) == 1);
        for (int c = 0; c < 30; ++c) {
            GameObject* carrier = scene.CreateObject("Carrier");
            carrier->transform().SetPosition({2.0f * float(c), 5, -30});
            carrier->AddComponent<TrackCarrier>();
            for (int i = 0; i < 100; ++i)
                Tile(scene, {2.0f * float(c), 5, -30.0f + 0.5f * float(i)}, {0.3f, 0.6f, 0.1f},
                     &carrier->transform());
        }
        for (int i = 0; i < 3000; ++i) {
            const Vec3 at{-100.0f - 1.5f * float(i % 55), 0, 1.5f * float(i / 55)};
            Tile(scene, at + Vec3{0, -0.5f, 0}, {1, 1, 1});
            Coin(scene, at + Vec3{0, kCoinRadius, 0});
        }
    }
    // Let the coins settle and fall asleep first.
    for (int i = 0; i < 200; ++i)
        world.engine.Tick(kStep);
    for (auto _ : state)
        world.engine.Tick(kStep);  // exactly one fixed step
    state.counters["bodies"] = double(world.physics.World().Count());
}
BENCHMARK(BM_StepTrackPattern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
