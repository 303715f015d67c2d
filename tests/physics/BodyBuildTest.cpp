// How objects become bodies: once per object whatever the order its components wake in, a
// broadphase named by the scene, and a scene too large for the broadphase it names refused
// when it loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "PhysicsScene.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ObjectBodies.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace engine;
using namespace physics_scene;

namespace {

// The test framework makes a new fixture for each test, so every test starts with its own
// PhysicsScene and the body counts do not carry over.
struct BodyBuild : testing::Test, PhysicsScene {};

// A body built twice would have been taken out and put back: its slot's generation shows it.
TEST_F(BodyBuild, EachObjectIsBuiltOnceWhateverOrderItsComponentsWake) {
    // The three objects cover a collider added before its Rigidbody, the reverse order, and two
    // colliders with no Rigidbody at all.
    GameObject *colliderFirst = nullptr, *bodyFirst = nullptr, *twoColliders = nullptr;
    w.Build([&] {
        colliderFirst = w.Create("ColliderFirst");
        colliderFirst->AddComponent<SphereCollider>();
        colliderFirst->AddComponent<Rigidbody>();
        bodyFirst = w.Create("BodyFirst");
        bodyFirst->transform().SetPosition({3, 0, 0});
        bodyFirst->AddComponent<Rigidbody>()->isKinematic = true;
        bodyFirst->AddComponent<BoxCollider>();
        twoColliders = w.Create("TwoColliders");
        twoColliders->transform().SetPosition({6, 0, 0});
        twoColliders->AddComponent<BoxCollider>();
        // A trigger next to a solid collider on one object gives that object two bodies, each with
        // its own id and generation.
        twoColliders->AddComponent<BoxCollider>()->isTrigger = true;
    });
    for (GameObject* o : {colliderFirst, bodyFirst, twoColliders}) {
        // Find returns a pointer, so it is asserted non-null here before the checks below
        // dereference it for the same objects.
        const ObjectBodies* bodies = physics.Find(*o);
        ASSERT_NE(bodies, nullptr) << o->name;
        EXPECT_EQ(bodies->solid.id.Generation(), 1u) << o->name;
    }
    EXPECT_EQ(physics.Find(*colliderFirst)->solid.built.motion, physics::Motion::Dynamic);
    EXPECT_EQ(physics.Find(*bodyFirst)->solid.built.motion, physics::Motion::Kinematic);
    EXPECT_EQ(physics.Find(*twoColliders)->trigger.id.Generation(), 1u);
    // One solid body for each of the three objects plus the trigger of twoColliders makes 4. A
    // body left over from a second build would raise the count.
    EXPECT_EQ(physics.World().Count(), 4u);
}

// What changes between a collider waking and its siblings waking is still built in.
TEST_F(BodyBuild, FieldChangedBeforeASiblingWakesIsBuiltIn) {
    class MakeKinematic : public Component {
        ENGINE_COMPONENT(MakeKinematic)
    public:
        // The Rigidbody is added after this component, so GetComponent can find it only if waking
        // waits until the Build lambda has added everything.
        void Awake() override { GetComponent<Rigidbody>()->isKinematic = true; }
    };
    GameObject* o = nullptr;
    w.Build([&] {
        o = w.Create("Ball");
        // The collider comes first on purpose: a body built the moment it woke would read
        // isKinematic before MakeKinematic had set it, and would be Dynamic.
        o->AddComponent<SphereCollider>();
        o->AddComponent<MakeKinematic>();
        o->AddComponent<Rigidbody>();
    });
    EXPECT_EQ(physics.Find(*o)->solid.built.motion, physics::Motion::Kinematic);
    Step(10);
    // The ball was never moved from the origin, so exact equality holds as long as it is
    // kinematic. This checks the behaviour, where the line before the steps checks only the
    // recorded motion.
    EXPECT_EQ(o->transform().Position(), Vec3{});  // not falling
}

// Small boxes along a diagonal, so each one is sorted in at the end of every axis.
std::string SceneOfBoxes(const std::string& broadphase, size_t boxes) {
    std::ostringstream json;
    json << R"({"objects": [{"id": "physics", "components": [{"type": "PhysicsSettings", )"
         << R"("fields": {"broadphase": ")" << broadphase << R"("}}]})";
    // Box i is centred at 0.05 * i on all three axes and is 0.02 wide, so box 0 ends at 0.01 and
    // box 1 starts at 0.04: no two overlap. Each entry brings its own leading comma, which keeps
    // the JSON valid for any number of boxes.
    for (size_t i = 0; i < boxes; ++i) {
        const double at = 0.05 * double(i);
        json
            << R"(, {"id": "b)" << i << R"(", "transform": {"position": [)" << at << ", " << at
            << ", " << at
            << R"(]}, "components": [{"type": "BoxCollider", "fields": {"size": [0.02, 0.02, 0.02]}}]})";
    }
    json << "]}";
    return json.str();
}

// When loads is false the test never reads expected, and when it is true it never reads error, so
// those fields are mere fillers in such cases.
struct BroadphaseCase {
    const char* name;
    std::string broadphase;
    size_t boxes;
    bool loads;
    physics::Broadphase expected;
    const char* error;  // part of the error when it does not load
};
// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// BroadphaseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BroadphaseCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneBroadphase : public testing::TestWithParam<BroadphaseCase>, public PhysicsScene {};

TEST_P(SceneBroadphase, IsSetUpOrRefusedWithTheFileNamed) {
    const BroadphaseCase& c = GetParam();
    std::vector<std::string> errors;
    const bool loaded = data::LoadFromString(w.engine, scene(), SceneOfBoxes(c.broadphase, c.boxes),
                                             "big.json", errors);
    // Asserted first, with the collected errors in the message, because the two halves below only
    // make sense once the outcome is the expected one.
    ASSERT_EQ(loaded, c.loads) << testing::PrintToString(errors);
    if (!c.loads) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], testing::HasSubstr("big.json"));
        EXPECT_THAT(errors[0], testing::HasSubstr("broadphase"));
        EXPECT_THAT(errors[0], testing::HasSubstr(c.error));
        // A refused scene must leave no object with bodies behind, even though thousands of boxes
        // were described in it.
        EXPECT_EQ(physics.ObjectCount(), 0u);
        return;
    }
    EXPECT_EQ(physics.World().GetBroadphase(), c.expected);
    Step();
    // The object holding PhysicsSettings has no collider, so the count equals the number of boxes
    // alone.
    EXPECT_EQ(physics.World().Count(), c.boxes);
}

// The box counts below follow this constant, but the expected error text spells out its number, so
// a change of capacity means editing that string too.
constexpr size_t kFull = physics::BulletWorld::kSweepCapacity;

// The limit is tried from both sides, with kFull boxes accepted and one more refused, and the same
// excess under "tree" shows that the limit belongs to the sweep alone. The name of each case
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBroadphase,
    testing::Values(BroadphaseCase{"Tree", "tree", 10, true, physics::Broadphase::Tree, ""},
                    BroadphaseCase{"SweepAtItsLimit", "sweepAndPrune", kFull, true,
                                   physics::Broadphase::SweepAndPrune, ""},
                    BroadphaseCase{"SweepOverItsLimit", "sweepAndPrune", kFull + 1, false,
                                   physics::Broadphase::SweepAndPrune, "16384 bodies"},
                    BroadphaseCase{"TreeOverTheSweepLimit", "tree", kFull + 1, true,
                                   physics::Broadphase::Tree, ""},
                    BroadphaseCase{"UnknownName", "octree", 1, false, physics::Broadphase::Tree,
                                   "\"sweepAndPrune\" or \"tree\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
