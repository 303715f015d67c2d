// Reloading a scene through the installed loader: everything of the old scene goes (objects,
// routines, subscriptions), a fresh one is built from the file, static values stay.
#include <map>

#include "DataFixture.h"

namespace data_test {
namespace {

// Counts its routine's steps per instance and subscribes itself to a static list, the way
// game code subscribes to another object's event.
class Looper : public engine::Component {
    ENGINE_COMPONENT(Looper)
public:
    // Counts Awake calls over all scenes, so the first Looper of a test is instance 1 and the one
    // built by a reload is instance 2.
    static inline int created = 0;
    static inline int carried = 0;  // set by the test before a reload
    // Keyed by instance and static, so the steps of a destroyed Looper can still be read.
    static inline std::map<int, int> steps;
    static inline std::vector<engine::Handle<Looper>> subscribers;

    int instance = 0;
    int carriedAtAwake = 0;

    void Awake() override {
        instance = ++created;
        carriedAtAwake = carried;
    }
    void Start() override {
        subscribers.push_back(this);
        StartRoutine(Count());
    }

    // Entries are never removed from the list. A destroyed Looper counts as gone because its
    // handle turns empty.
    static int LiveSubscribers() {
        int n = 0;
        for (auto& s : subscribers)
            n += s.Empty() ? 0 : 1;
        return n;
    }

private:
    // The loop has no end of its own, so the routine stops only when the engine drops it along
    // with its component.
    engine::Routine Count() {
        for (;;) {
            co_await engine::Wait::Seconds(0.05f);
            ++steps[instance];
        }
    }
};

class Reload : public ::testing::Test {
protected:
    // The statics outlive each test in the process and are reset here. Looper is registered before
    // any load because the scene file refers to component types by name.
    Reload() {
        Looper::created = 0;
        Looper::carried = 0;
        Looper::steps.clear();
        Looper::subscribers.clear();
        world.engine.Types().Register<Looper>();
        engine::data::InstallSceneLoader(world.engine, NAILRUSH_TEST_DATA);
        world.engine.SetSceneList({{"Level", "reload.json"}, {"Broken", "bad_scene.json"}});
    }
    Looper* Current() { return world.scene().FindFirstOfType<Looper>(); }

    testing_support::World world;
};

TEST_F(Reload, DestroysTheOldSceneAndBuildsAFreshOne) {
    ASSERT_TRUE(world.engine.LoadSceneNow(0));
    world.TickSeconds(0.2f);
    engine::Handle<Looper> old = Current();
    ASSERT_EQ(old->instance, 1);
    ASSERT_GT(Looper::steps[1], 0);
    size_t objects = world.scene().ObjectCount();

    Looper::carried = 7;
    // Only requests the load. The old scene lives until the Tick below, which is why the handle is
    // checked on both sides of it.
    world.engine.LoadScene(0);
    EXPECT_FALSE(old.Empty()) << "the load waits for the end of the frame";
    world.Tick();
    EXPECT_TRUE(old.Empty());
    // Read after the reload, since the old routine may still step during the frame that ends with
    // it.
    int oldSteps = Looper::steps[1];
    world.TickSeconds(0.3f);

    Looper* fresh = Current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->instance, 2);
    EXPECT_EQ(fresh->carriedAtAwake, 7) << "static values survive a reload";
    EXPECT_EQ(world.scene().ObjectCount(), objects) << "nothing of the old scene is left";
    EXPECT_EQ(world.scene().BuildIndex(), 0);
    EXPECT_EQ(Looper::steps[1], oldSteps) << "the old routine never steps again";
    EXPECT_GT(Looper::steps[2], 0);
    EXPECT_EQ(world.engine.routines().Count(), 1u);
    EXPECT_EQ(Looper::LiveSubscribers(), 1);
}

// The returned flag stays false until the frame in which the load is carried out. The load count
// of 2 includes the LoadSceneNow at the start.
TEST_F(Reload, ByNameInTheBackgroundReportsWhenDone) {
    ASSERT_TRUE(world.engine.LoadSceneNow(0));
    world.Tick();
    auto done = world.engine.LoadSceneAsync("Level");
    EXPECT_FALSE(*done);
    world.Tick();
    EXPECT_TRUE(*done);
    EXPECT_EQ(Current()->instance, 2);
    EXPECT_EQ(world.engine.SceneLoadCount(), 2);
}

TEST_F(Reload, AFileThatFailsKeepsTheCurrentScene) {
    ASSERT_TRUE(world.engine.LoadSceneNow(0));
    world.Tick();
    engine::Handle<Looper> current = Current();
    engine::LogCapture log;
    world.engine.LoadScene("Broken");
    world.Tick();
    // Taken after the failed load, so a higher count later proves that the routine kept running
    // past it.
    int before = Looper::steps[1];
    world.TickSeconds(0.2f);
    EXPECT_FALSE(current.Empty());
    EXPECT_EQ(world.scene().Name(), "Level");
    EXPECT_GT(Looper::steps[1], before) << "the current scene goes on running";
    EXPECT_TRUE(
        log.Contains("bad_scene.json: /objects/0/components/0/type: expected a registered "
                     "component type, 'NoSuchThing' is unknown"));
    EXPECT_EQ(Looper::created, 1) << "the failed file built nothing, so nothing woke";
}

}  // namespace
}  // namespace data_test
