// A file is built straight into its target with Awake held back; one with a problem anywhere,
// even in its last object, is taken back before anything of it ran, so the scene (or the
// template store) keeps exactly what it had, every list of it included, and the problems are
// reported in file order.
#include "DataFixture.h"
#include "TestComponents.h"
#include "engine/core/Transform.h"

namespace data_test {
namespace {

// Counts its callbacks, so a test sees whether any object of a failed file ever ran.
struct Tally {
    int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
};
Tally tally;

class Witness : public engine::Component {
    ENGINE_COMPONENT(Witness)
public:
    engine::Handle<engine::GameObject> other;
    void Describe(engine::FieldVisitor& v) override { v("other", other); }
    void Awake() override { ++tally.awake; }
    void OnEnable() override { ++tally.enable; }
    void Start() override { ++tally.start; }
    void Update() override { ++tally.update; }
    void OnDisable() override { ++tally.disable; }
    void OnDestroy() override { ++tally.destroy; }
};

// Everything a file can make: a hierarchy (a child listed before its parent too), a rect
// object, an inactive object, references between them and a template another file holds.
const std::string kSoundObjects = R"(
    {"id": "Root", "components": [{"type": "Witness", "fields": {"other": {"ref": "Leaf"}}}]},
    {"id": "Leaf", "parent": "Mid", "components": [{"type": "Witness"}]},
    {"id": "Mid", "parent": "Root", "transform": {"position": [1, 2, 3]},
     "components": [{"type": "Witness"}, {"type": "Probe", "fields": {
        "spawn": {"template": "templates/bullet.json"}, "peer": {"ref": "Mid"}}}]},
    {"id": "Panel", "rect": {"size": [10, 10]}, "components": [{"type": "Witness"}]},
    {"id": "Off", "active": false, "parent": "Panel", "components": [{"type": "Witness"}]})";

// What the scene holds, as pointers, to compare before and after.
struct Contents {
    std::vector<const engine::GameObject*> objects, roots;
    std::vector<const engine::Component*> components, witnesses;
    bool operator==(const Contents&) const = default;
};

Contents ContentsOf(engine::Scene& scene) {
    Contents c;
    for (auto& o : scene.Objects())
        c.objects.push_back(o.get());
    for (auto* o : scene.Roots())
        c.roots.push_back(o);
    for (auto* comp : scene.AllComponents())
        c.components.push_back(comp);
    for (auto* w : scene.FindAllOfType<Witness>(true))
        c.witnesses.push_back(w);
    return c;
}

class FailedLoad : public DataTest {
protected:
    FailedLoad() {
        world.engine.Types().Register<Witness>();
        tally = {};
    }
};

TEST_F(FailedLoad, AFileWithAProblemInItsLastObjectLeavesTheSceneAsItWas) {
    struct {
        const char* what;
        const char* last;  // the file's last object
        std::vector<std::string> errors;
    } cases[] = {
        {"problems while building, in file order",
         R"({"id": "Last", "layer": 99, "parent": "nobody",
             "components": [{"type": "Probe", "fields": {"sped": 1, "count": "x"}}]})",
         {"bad.json: /objects/5/layer: expected a layer number from 0 to 31",
          "bad.json: /objects/5/parent: expected the id of an object of this file, no object has "
          "id 'nobody'",
          "bad.json: /objects/5/components/0/fields/count: expected an integer, got a string",
          "bad.json: /objects/5/components/0/fields/sped: expected a field of Probe (flag, count, "
          "speed, label, offset, tint, curve, other, anchor, peer, spawn, clip, onHit, onToggle, "
          "weights, words, points, spawns, hits), it has no 'sped'"}},
        {"a value only its component's own check rejects",
         R"({"id": "Last", "components": [{"type": "Probe", "fields": {"speed": -1}}]})",
         {"bad.json: /objects/5/components/0/fields/speed: expected a speed of 0 or more"}},
        {"a parent cycle closed by the last object",
         R"({"id": "Last", "parent": "Root"}, {"id": "Loop", "parent": "Loop"})",
         {"bad.json: /objects/6/parent: expected a parent outside this object's own children, "
          "'Loop' makes a cycle"}},
    };
    // The scene already has a started object, a type list, and an object waiting to wake.
    engine::GameObject* before = nullptr;
    world.Build([&] { before = world.Create("Before"); });
    before->AddComponent<Witness>();
    world.Tick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tally = {};
        engine::Scene& scene = world.scene();
        std::vector<std::string> errors;
        Contents was;
        {
            engine::Scene::AwakeBatch batch(scene);
            world.Create("Waiting")->AddComponent<Witness>();
            was = ContentsOf(scene);
            std::string text = R"({"objects": [)" + kSoundObjects + ", " + c.last + "]}";
            EXPECT_FALSE(
                engine::data::LoadFromString(world.engine, scene, text, "bad.json", errors));
            EXPECT_EQ(ContentsOf(scene), was);
        }
        EXPECT_EQ(errors, c.errors);
        world.Tick(2);
        EXPECT_EQ(tally.awake, 1) << "only the waiting object woke";
        EXPECT_EQ(tally.start, 1);
        EXPECT_EQ(tally.update, 4) << "the waiting object and the one before, twice";
        EXPECT_EQ(tally.destroy + tally.disable, 0);
        scene.Destroy(scene.Find("Waiting"));
        world.Tick();
    }
}

TEST_F(FailedLoad, TheSameFileWithoutItsFaultBuildsAndWakesWhole) {
    std::vector<std::string> errors;
    std::string text = R"({"objects": [)" + kSoundObjects + "]}";
    ASSERT_TRUE(
        engine::data::LoadFromString(world.engine, world.scene(), text, "good.json", errors))
        << Joined(errors);
    EXPECT_EQ(world.scene().ObjectCount(), 5u);
    EXPECT_EQ(tally.awake, 4) << "every active object woke, the inactive one waits";
    EXPECT_EQ(Object("Root")->GetComponent<Witness>()->other.Get(), Object("Leaf"));
    EXPECT_EQ(Object("Leaf")->transform().Parent(), &Object("Mid")->transform());
}

TEST_F(FailedLoad, AFailedTemplateLeavesTheStoreAsItWasBesideTheTemplatesItLoaded) {
    // The failing template is built into the store before and around the one it uses (loaded
    // while its fields are read); only its own objects go.
    engine::Scene& store = world.engine.templates();
    std::vector<const engine::GameObject*> was;
    for (auto& o : store.Objects())
        was.push_back(o.get());
    std::vector<std::string> errors;
    EXPECT_EQ(engine::data::LoadTemplate(world.engine, "templates/fails_last.json", errors),
              nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "templates/fails_last.json: /objects/2/components/0/fields/speed: "
                          "expected a speed of 0 or more"}));
    errors.clear();
    engine::GameObject* bullet =
        engine::data::LoadTemplate(world.engine, "templates/bullet.json", errors);
    ASSERT_NE(bullet, nullptr) << Joined(errors);
    was.push_back(bullet);
    std::vector<const engine::GameObject*> now;
    for (auto& o : store.Objects())
        now.push_back(o.get());
    EXPECT_EQ(now, was) << "the used template stays, loaded once; the failed one is gone";
    EXPECT_EQ(store.AllComponents().size(), 2u) << "the bullet's transform and probe";
    EXPECT_EQ(tally.awake + tally.destroy, 0);
}

}  // namespace
}  // namespace data_test
