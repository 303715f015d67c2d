// What a scene file sets up: component types by name, gravity and layers that pass through
// each other, and a fresh world for every scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace engine;
using namespace physics_scene;

namespace {

// Scene files name components as strings, so each name listed must create a component whose
// TypeName() gives the same string back. A renamed or unregistered type fails here rather than
// when a scene is loaded.
TEST(PhysicsTypes, SceneFilesCanNameEveryComponent) {
    ComponentRegistry types;
    RegisterPhysicsTypes(types);
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CylinderCollider", "Rigidbody", "PhysicsSettings"}) {
        std::unique_ptr<Component> c = types.Create(name);
        // Ends the test on a missing type, since the next line dereferences the component.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
    // Fields may point at any collider.
    const ComponentType* collider = types.Find("Collider");
    ASSERT_NE(collider, nullptr);
    SphereCollider sphere;
    EXPECT_TRUE(collider->accepts(&sphere));
}

// Each test gets its own world and physics module, as gtest constructs the fixture anew for every
// test.
struct SceneFile : testing::Test, PhysicsScene {};

// The zone's box has size 1 and scale 2, so it reaches x = 1, while the ball spans 0.7 to 0.9.
// Without the scale the box would end at 0.5 and the ball would stay outside. The ball is
// kinematic, so gravity does not move it before the overlap is tested.
TEST_F(SceneFile, SetsUpPhysicsFromItsFields) {
    const std::string json = R"({"objects": [
      {"id": "physics", "components": [{"type": "PhysicsSettings", "fields": {
         "gravity": [0, -2, 0], "ignoreLayerPairs": [[5, 5, 0], [3, 4, 0]],
         "solverIterations": 3}}]},
      {"id": "Zone", "transform": {"scale": [2, 2, 2]}, "components": [
         {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
      {"id": "Ball", "layer": 5, "transform": {"position": [0.8, 0, 0]}, "components": [
         {"type": "SphereCollider", "fields": {"radius": 0.1}},
         {"type": "Rigidbody", "fields": {"isKinematic": true}}]}
    ]})";
    std::vector<std::string> errors;
    ASSERT_TRUE(data::LoadFromString(w.engine, scene(), json, "physics.json", errors))
        << testing::PrintToString(errors);
    // Checked before any step has run: loading alone has to apply the settings.
    EXPECT_EQ(physics.Gravity(), (Vec3{0, -2, 0}));
    EXPECT_FALSE(physics.LayersCollide(5, 5));
    // The file lists the pair as 3, 4; asking for 4, 3 shows that order does not matter.
    EXPECT_FALSE(physics.LayersCollide(4, 3));
    // Both layers appear in ignored pairs, but not with each other, so they still collide.
    EXPECT_TRUE(physics.LayersCollide(5, 3));
    EXPECT_EQ(physics.World().SolverIterations(), 3);
    // Has to be added before the first step, which is when the overlap is told.
    scene().Find("Zone")->AddComponent<TriggerLog>();
    Step();
    // Inside only because the zone's box is scaled to 2 m.
    EXPECT_THAT(Log(scene().Find("Zone")), testing::ElementsAre("Ball/SphereCollider"));
}

// One bad value per field: a layer that is not whole, zero iterations, a box flat in y and a body
// without mass. A single load must report all four, not stop at the first, and leave no physics
// objects behind.
TEST_F(SceneFile, RejectsPhysicsValuesThatCannotBe) {
    const std::string json = R"({"objects": [
      {"id": "physics", "components": [{"type": "PhysicsSettings", "fields": {
         "ignoreLayerPairs": [[2.5, 1, 0]], "solverIterations": 0}}]},
      {"id": "box", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]},
      {"id": "ball", "components": [{"type": "Rigidbody", "fields": {"mass": 0}}]}
    ]})";
    std::vector<std::string> errors;
    EXPECT_FALSE(data::LoadFromString(w.engine, scene(), json, "bad.json", errors));
    const std::string all = testing::PrintToString(errors);
    for (const char* field : {"ignoreLayerPairs", "solverIterations", "size", "mass"})
        EXPECT_NE(all.find(field), std::string::npos) << field << " in " << all;
    EXPECT_EQ(physics.ObjectCount(), 0u);
}

// Two balls rolled at each other on layer 5, with and without that layer colliding with itself.
struct LayerCase {
    const char* name;
    std::vector<Vec3> ignoreLayerPairs;
    int rigidbodyLayer;  // -1: the object's layer, 5
    bool passThrough;
};
// gtest finds this overload by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerSettings : public testing::TestWithParam<LayerCase>, public PhysicsScene {};

// The balls start 6 m apart and roll at 4 m/s for 100 steps, or 2 s. Unhindered, each travels 8 m,
// so left ends near x = 5 and right near -5, and they have swapped sides. If they collide, left
// stays on the left. Gravity is zero because there is no floor.
TEST_P(LayerSettings, DecideWhetherBallsMeet) {
    GameObject *left = nullptr, *right = nullptr;
    w.Build([&] {
        auto* settings = w.Create("Physics")->AddComponent<PhysicsSettings>();
        settings->gravity = {0, 0, 0};
        settings->ignoreLayerPairs = GetParam().ignoreLayerPairs;
        left = Ball("Left", {-3, 0, 0});
        right = Ball("Right", {3, 0, 0});
        for (GameObject* o : {left, right}) {
            o->layer = 5;
            o->GetComponent<Rigidbody>()->layer = GetParam().rigidbodyLayer;
        }
    });
    left->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    right->GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
    Step(100);
    const bool crossed = left->transform().Position().x > right->transform().Position().x;
    EXPECT_EQ(crossed, GetParam().passThrough);
    EXPECT_EQ(physics.Gravity(), (Vec3{0, 0, 0}));
}

// In the last case the objects stay on layer 5 and only the bodies name layer 7, so ignoring 7
// with itself lets them pass only if the body's layer overrides the object's.
INSTANTIATE_TEST_SUITE_P(Cases, LayerSettings,
                         testing::Values(LayerCase{"AllCollide", {}, -1, false},
                                         LayerCase{"LayerIgnoresItself", {{5, 5, 0}}, -1, true},
                                         LayerCase{"OtherPairIgnored", {{5, 6, 0}}, -1, false},
                                         LayerCase{"RigidbodyLayerWins", {{7, 7, 0}}, 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first pair is valid; the other three hold a fraction, a negative and a too large layer,
// giving one problem each.
TEST(PhysicsSettingsFields, RejectLayersThatAreNotLayers) {
    PhysicsSettings settings;
    settings.ignoreLayerPairs = {{5, 5, 0}, {2.5f, 1, 0}, {-1, 3, 0}, {40, 1, 0}};
    Validation check;
    settings.Validate(check);
    EXPECT_EQ(check.problems.size(), 3u);
}

struct SceneReload : testing::Test, PhysicsScene {
    // A small pile: balls dropped onto a box, where a stale or reused world would show.
    GameObject* BuildPile() {
        GameObject* last = nullptr;
        w.Build([&] {
            auto* settings = w.Create("Physics")->AddComponent<PhysicsSettings>();
            // No object here is put on layer 3, so this pair does not affect the pile; it is a
            // mark that must vanish on reset.
            settings->ignoreLayerPairs = {{3, 3, 0}};
            Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
            // Balls of radius 0.5 spaced 1.1 m apart start with a 0.1 m gap, and the sideways
            // shift makes them land off centre and tumble.
            for (int i = 0; i < 8; ++i)
                last = Ball("Ball", {0.1f * float(i), 1.0f + 1.1f * float(i), 0.05f * float(i)});
        });
        return last;
    }
};

TEST_F(SceneReload, StartsFromAFreshWorldAndRunsTheSame) {
    Vec3 first = BuildPile()->transform().Position();
    GameObject* top = nullptr;
    Step(60);
    // The final comparison relies on the last object in the scene being the ball that BuildPile
    // returns.
    first = scene().Objects().back()->transform().Position();
    ASSERT_FALSE(physics.LayersCollide(3, 3));

    w.engine.ResetScene();
    EXPECT_EQ(physics.World().Count(), 0u);
    EXPECT_EQ(physics.ObjectCount(), 0u);
    EXPECT_TRUE(physics.LayersCollide(3, 3));  // the old scene's set-up went with it

    top = BuildPile();
    Step(60);
    // Compared exactly, without a tolerance: after 60 steps of contacts, even a small leftover
    // from the first run could change the result.
    EXPECT_EQ(top->transform().Position(), first);
}

}  // namespace
