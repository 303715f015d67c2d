// Component callbacks: order across objects, objects created mid-frame, deferred destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/core/Signal.h"
#include "game/core/Utils.h"

#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {
std::vector<std::string>* journal = nullptr;

class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    std::string id = "?";
    std::function<void()> onUpdate;
    std::function<void()> onAwake, onDisable;
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable)
            onDisable();
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal)
            journal->push_back(id + "." + what);
    }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;
    World w;
    LifecycleTest() { journal = &log; }
    ~LifecycleTest() override { journal = nullptr; }
    Probe* Add(GameObject* o, const std::string& id) {
        Scene::AwakeBatch batch(w.scene());  // name it before it wakes
        auto* p = o->AddComponent<Probe>();
        p->id = id;
        return p;
    }
};
}  // namespace

TEST_F(LifecycleTest, EveryAwakeOfABuiltSceneRunsBeforeAnyStart) {
    w.Build([&] {
        Add(w.Create("a"), "a");
        Add(w.Create("b"), "b");
    });
    w.Tick();
    std::vector<std::string> expected = {"a.Awake",      "a.OnEnable",  "b.Awake",  "b.OnEnable",
                                         "a.Start",      "b.Start",     "a.Update", "b.Update",
                                         "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Probe* a = nullptr;
    w.Build([&] { a = Add(w.Create("a"), "a"); });
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        Add(w.Create("late"), "late");
    };
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                             "late.Awake", "late.OnEnable", "a.LateUpdate"}));
    log.clear();
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "a.Update", "late.Update",
                                             "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyStopsCallbacksAtOnceAndDeletesAtEndOfFrame) {
    Probe* a = nullptr;
    Probe* b = nullptr;
    w.Build([&] {
        a = Add(w.Create("a"), "a");
        b = Add(w.Create("b"), "b");
    });
    w.Tick();
    Handle<Probe> hb = b;
    a->onUpdate = [&] { w.scene().Destroy(&b->gameObject()); };
    log.clear();
    w.Tick();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.Update", "b.OnDisable", "a.LateUpdate", "b.OnDestroy"}));
    EXPECT_TRUE(hb.Empty());
    a->onUpdate = nullptr;
    w.scene().Destroy(&a->gameObject());
    w.scene().Destroy(&a->gameObject());  // twice is harmless
    w.Tick();
    EXPECT_EQ(w.scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    w.Build([&] {
        parent = w.Create("p");
        child = w.Create("c", parent);
        Add(child, "c");
    });
    Handle<GameObject> hc = child;
    w.scene().Destroy(parent);
    w.Tick();
    EXPECT_TRUE(hc.Empty());
}

TEST_F(LifecycleTest, RemovedComponentGoesAtEndOfFrame) {
    Probe* a = nullptr;
    w.Build([&] { a = Add(w.Create("a"), "a"); });
    w.Tick();
    GameObject& obj = a->gameObject();
    Handle<Probe> ha = a;
    obj.RemoveComponent(*a);
    EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);  // gone for lookups at once
    EXPECT_TRUE(ha.Empty());                        // and for handles
    w.Tick();
    EXPECT_TRUE(ha.Empty());
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* o = nullptr;
    w.Build([&] {
        o = w.Create("o");
        o->SetActive(false);
        Add(o, "o");
    });
    w.Tick();
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update",
                                             "o.LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    LogCapture capture;
    Probe* a = nullptr;
    w.Build([&] {
        a = Add(w.Create("thrower"), "a");
        Add(w.Create("b"), "b");
    });
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    w.Tick();
    EXPECT_TRUE(capture.Contains("Probe.Update on 'thrower': boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
}

// An object inactive since it was made and switched on from inside an Awake wakes then, and
// goes on to Start and Update, whether the Awake is part of a loaded scene, of a clone or of a
// component added on its own.
TEST_F(LifecycleTest, AnObjectSwitchedOnFromInsideAnAwakeWakesAndRuns) {
    enum class From { EarlierInTheBatch, LaterInTheBatch, AddedAlone };
    for (From from : {From::EarlierInTheBatch, From::LaterInTheBatch, From::AddedAlone}) {
        SCOPED_TRACE(static_cast<int>(from));
        w.engine.ResetScene();
        log.clear();
        GameObject* sleeper = nullptr;
        const auto makeSleeper = [&] {
            sleeper = w.Create("sleeper");
            sleeper->SetActive(false);
            Add(sleeper, "s");
        };
        const auto makeWaker = [&] {
            auto waker = std::make_unique<Probe>();
            waker->id = "w";
            waker->onAwake = [&] { sleeper->SetActive(true); };
            w.Create("waker")->AddComponent(std::move(waker));
        };
        if (from == From::AddedAlone) {
            w.Build(makeSleeper);
            makeWaker();
        } else {
            w.Build([&] {
                if (from == From::LaterInTheBatch)
                    makeSleeper();
                makeWaker();
                if (from == From::EarlierInTheBatch)
                    makeSleeper();
            });
        }
        w.Tick();
        for (const char* step : {"s.Awake", "s.OnEnable", "s.Start", "s.Update"})
            EXPECT_NE(std::find(log.begin(), log.end(), step), log.end()) << step;
    }
}

// A component added to an object that is already destroyed, from outside or from the
// object's own OnDisable, never wakes and leaves the scene with its object: nothing of the
// scene keeps pointing at it (a heap-use-after-free under ASan otherwise).
TEST_F(LifecycleTest, AComponentAddedToADestroyedObjectGoesWithIt) {
    for (bool fromOnDisable : {false, true}) {
        SCOPED_TRACE(fromOnDisable);
        w.engine.ResetScene();
        Probe* a = nullptr;
        w.Build([&] {
            a = Add(w.Create("a"), "a");
            Add(w.Create("b"), "b");
        });
        w.Tick();
        GameObject& doomed = a->gameObject();
        if (fromOnDisable)
            a->onDisable = [&] { doomed.AddComponent<Probe>()->id = "late"; };
        log.clear();
        w.scene().Destroy(&doomed);
        if (!fromOnDisable)
            doomed.AddComponent<Probe>()->id = "late";
        w.Tick();
        for (const std::string& line : log)
            EXPECT_FALSE(line.starts_with("late.")) << line;
        EXPECT_EQ(w.scene().ObjectCount(), 1u);
        EXPECT_EQ(w.scene().AllComponents().size(), 2u);  // b's transform and probe
        EXPECT_EQ(w.scene().OfType<Probe>().size(), 1u);
        w.engine.ResetScene();  // walks the lists again
    }
}

// Unloading a scene switches every component off before it is destroyed, as destroying every
// object in it does.
TEST_F(LifecycleTest, UnloadingASceneSwitchesOffAsDestroyingDoes) {
    const auto build = [&] {
        w.engine.ResetScene();
        w.Build([&] {
            Add(w.Create("a"), "a");
            GameObject* asleep = w.Create("asleep");
            asleep->SetActive(false);
            Add(asleep, "asleep");
            GameObject* off = w.Create("off");
            Add(off, "off");
            Add(w.Create("child", off), "child");
        });
        w.Tick();
        log.clear();
    };
    build();
    for (GameObject* root : w.scene().Roots())
        w.scene().Destroy(root);
    w.Tick();
    const std::vector<std::string> destroyed = log;
    build();
    w.engine.ResetScene();
    EXPECT_EQ(log, destroyed);
    EXPECT_NE(std::find(log.begin(), log.end(), "a.OnDisable"), log.end());
}

// The engine game code runs in is always one that is alive: the newest still there, or none.
TEST(EngineCurrent, NeverPointsAtADestroyedEngine) {
    Engine* const before = Engine::Current();
    for (const std::vector<int>& order :
         std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}}) {
        std::vector<std::unique_ptr<Engine>> engines(3);
        for (auto& e : engines)
            e = std::make_unique<Engine>();
        for (int gone : order) {
            engines[static_cast<size_t>(gone)].reset();
            Engine* newest = before;
            for (auto& e : engines)
                if (e)
                    newest = e.get();
            EXPECT_EQ(Engine::Current(), newest);
        }
    }
}

// A call queued to run later belongs to the scene it was queued in: a load drops it.
TEST(AsyncInvoke, ACallQueuedBeforeASceneLoadNeverRuns) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        World w;
        w.engine.SetSceneLoader([](Scene&, const std::string&) { return true; });
        w.engine.SetSceneList({{"Level", ""}});
        bool ran = false;
        game::Utils::AsyncInvoke(0.05f, [&] { ran = true; });
        if (reset)
            w.engine.ResetScene();
        else
            w.engine.LoadScene(0);  // at the end of the next frame
        w.Tick(10);
        EXPECT_FALSE(ran);
        game::Utils::AsyncInvoke(0.05f, [&] { ran = true; });
        w.Tick(10);
        EXPECT_TRUE(ran) << "one queued in the new scene runs";
    }
}

// An object destroyed this frame reads as gone at once, through handles to it, its components
// and its children, and its components hear no events from then on.
TEST_F(LifecycleTest, ADestroyedObjectIsGoneForHandlesAndEventsAtOnce) {
    struct Ear : Component {
        ENGINE_COMPONENT(Ear)
    public:
        int heard = 0;
        void Hear(int) { ++heard; }
    };
    w.engine.Types().Register<Ear>();
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    Ear* ear = nullptr;
    Ear* childEar = nullptr;
    w.Build([&] {
        parent = w.Create("parent");
        ear = parent->AddComponent<Ear>();
        child = w.Create("child", parent);
        childEar = child->AddComponent<Ear>();
    });
    w.Tick();
    game::Signal<int> event;
    event.Add(ear, &Ear::Hear);
    event.Add(childEar, &Ear::Hear);
    const Handle<GameObject> hp = parent, hc = child;
    const Handle<Ear> he = ear, hce = childEar;
    const Handle<Transform> ht = &child->transform();
    w.scene().Destroy(parent);
    EXPECT_TRUE(hp.Empty());
    EXPECT_TRUE(hc.Empty());
    EXPECT_TRUE(he.Empty());
    EXPECT_TRUE(hce.Empty());
    EXPECT_TRUE(ht.Empty());
    event.Raise(1);
    EXPECT_EQ(ear->heard + childEar->heard, 0);
    w.Tick();
}

// OnDestroy runs in the order the objects were made, whatever order they were destroyed in,
// so teardown is the same however game code happened to reach them.
TEST_F(LifecycleTest, OnDestroyRunsInCreationOrderNotDestroyOrder) {
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    w.Build([&] {
        a = w.Create("a");
        Add(a, "a");
        b = w.Create("b");
        Add(b, "b");
        c = w.Create("c");
        Add(c, "c");
    });
    w.Tick();
    log.clear();
    w.scene().Destroy(c);
    w.scene().Destroy(a);
    w.scene().Destroy(b);
    w.Tick();
    std::erase_if(log, [](const std::string& s) { return !s.ends_with("OnDestroy"); });
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDestroy", "b.OnDestroy", "c.OnDestroy"}));
}

// A component switched off before its first frame is not started; it starts, once, on the
// first frame it is on again.
TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled) {
    Probe* a = nullptr;
    w.Build([&] { a = Add(w.Create("a"), "a"); });
    a->SetEnabled(false);
    w.Tick(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 0);
    a->SetEnabled(true);
    w.Tick(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 1);
    EXPECT_EQ(a->LifeStage(), Stage::Started);
}

// A delayed Destroy counts scaled time: slowed down, the object lives longer in real time;
// with time stopped it waits.
TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    GameObject* o = nullptr;
    w.Build([&] {
        o = w.Create("o");
        Add(o, "o");
    });
    w.Tick();
    const Handle<GameObject> h = o;
    Time::SetScale(0.5f);
    w.scene().Destroy(o, 0.5f);
    w.TickWith(0.1f, 9);  // 0.9 s real, 0.45 s scaled
    EXPECT_FALSE(h.Empty());
    Time::SetScale(0);
    w.TickWith(0.1f, 10);
    EXPECT_FALSE(h.Empty()) << "stopped time does not count";
    Time::SetScale(0.5f);
    w.TickWith(0.1f, 2);  // 0.55 s scaled
    EXPECT_TRUE(h.Empty());
}
