// Component callbacks: order across objects, objects created mid-frame, deferred destruction.
#include <gtest/gtest.h>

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
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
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
    EXPECT_FALSE(ha.Empty());                       // still alive until the frame ends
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
