// The scene's lists: lookups by type (derived types, creation order, a list first asked for
// late), frame callbacks of types that inherit them, and destruction worked off at the end of
// the frame, OnDestroy included for what an OnDestroy destroys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
    if (journal)
        journal->push_back(s);
}

class Shape : public Component {
    ENGINE_ABSTRACT_COMPONENT(Shape)
public:
    std::string id;
    void Update() override { Note(id + ".Update"); }
    void OnDestroy() override {
        Note(id + ".OnDestroy");
        if (onDestroy)
            onDestroy();
    }
    std::function<void()> onDestroy;
};

// Inherits Update and OnDestroy; declares nothing of its own.
class Square : public Shape {
    ENGINE_COMPONENT(Square)
};

class Circle : public Shape {
    ENGINE_COMPONENT(Circle)
public:
    void LateUpdate() override { Note(id + ".LateUpdate"); }
};

class Plain : public Component {
    ENGINE_COMPONENT(Plain)
};

template <class T>
T* Make(World& w, const std::string& id, GameObject* parent = nullptr) {
    auto* c = w.Create(id, parent)->AddComponent<T>();
    c->id = id;
    return c;
}

std::vector<std::string> Ids(const std::vector<Shape*>& shapes) {
    std::vector<std::string> out;
    for (Shape* s : shapes)
        out.push_back(s->id);
    return out;
}

struct SceneListsTest : ::testing::Test {
    std::vector<std::string> log;
    World w;
    SceneListsTest() { journal = &log; }
    ~SceneListsTest() override { journal = nullptr; }
};
}  // namespace

// A type list is kept up to date whether it was first asked for before or after the
// components it holds, including types it meets only later.
TEST_F(SceneListsTest, FindAllOfTypeKeepsCreationOrderAndDerivedTypes) {
    for (bool askFirst : {true, false}) {
        World world;
        if (askFirst) {
            EXPECT_TRUE(world.scene().FindAllOfType<Shape>().empty());
        }
        Make<Square>(world, "s1");
        world.Create("plain")->AddComponent<Plain>();
        Circle* c1 = Make<Circle>(world, "c1");
        Make<Square>(world, "s2");
        EXPECT_EQ(Ids(world.scene().FindAllOfType<Shape>()),
                  (std::vector<std::string>{"s1", "c1", "s2"}))
            << askFirst;
        // Circles met after the list exists; a circle destroyed leaves at once for lookups.
        world.scene().Destroy(&c1->gameObject());
        Circle* c2 = Make<Circle>(world, "c2");
        c2->gameObject().SetActive(false);
        EXPECT_EQ(Ids(world.scene().FindAllOfType<Shape>()),
                  (std::vector<std::string>{"s1", "s2"}));
        EXPECT_EQ(Ids(world.scene().FindAllOfType<Shape>(true)),
                  (std::vector<std::string>{"s1", "s2", "c2"}));
        world.Tick();
        EXPECT_EQ(world.scene().FindFirstOfType<Circle>(true), c2);
        EXPECT_EQ(world.scene().FindFirstOfType<Circle>(), nullptr);
        EXPECT_EQ(world.scene().FindAllOfType<Plain>().size(), 1u);
        EXPECT_EQ(world.scene().OfType<Shape>().size(), 3u);  // c1 left with its deletion
    }
}

TEST_F(SceneListsTest, InheritedCallbacksRunInCreationOrder) {
    Make<Square>(w, "s");
    Make<Circle>(w, "c");
    w.Create("plain")->AddComponent<Plain>();
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"s.Update", "c.Update", "c.LateUpdate"}));
}

// A component destroyed by another's OnDestroy, earlier or later in creation order, gets its
// own OnDestroy before it is deleted, and nothing is left of either afterwards.
TEST_F(SceneListsTest, OnDestroyReachesWhatAnOnDestroyDestroys) {
    Square* early = Make<Square>(w, "early");
    Square* trigger = Make<Square>(w, "trigger");
    Square* late = Make<Square>(w, "late");
    Square* child = Make<Square>(w, "child", &late->gameObject());
    trigger->onDestroy = [&] {
        w.scene().Destroy(&early->gameObject());
        w.scene().Destroy(&late->gameObject());
    };
    w.Tick();
    log.clear();
    w.scene().Destroy(trigger);
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "late.Update", "child.Update",
                                             "trigger.OnDestroy", "early.OnDestroy",
                                             "late.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(w.scene().ObjectCount(), 1u);  // the trigger's object, without the trigger
    EXPECT_TRUE(w.scene().FindAllOfType<Shape>(true).empty());
    (void)child;
}

// The end of a frame compacts its lists from the oldest of what died: whatever mix of old and
// new objects goes in one frame, what is left keeps its creation order in every list.
TEST_F(SceneListsTest, DestroyingAnyMixLeavesTheRestInOrder) {
    const std::vector<std::vector<int>> cases = {
        {}, {0}, {7}, {3, 4}, {0, 7}, {6, 1}, {2, 5, 3}, {0, 1, 2, 3, 4, 5, 6, 7}};
    for (const std::vector<int>& dying : cases) {
        World world;
        std::vector<Square*> squares;
        for (int i = 0; i < 8; ++i)
            squares.push_back(Make<Square>(world, "s" + std::to_string(i)));
        world.Tick();
        for (int i : dying)
            world.scene().Destroy(&squares[size_t(i)]->gameObject());
        log.clear();
        world.Tick();  // deleted at the end of this frame
        log.clear();
        world.Tick();
        std::vector<std::string> left, updates, objects;
        for (int i = 0; i < 8; ++i)
            if (std::find(dying.begin(), dying.end(), i) == dying.end()) {
                left.push_back("s" + std::to_string(i));
                updates.push_back(left.back() + ".Update");
            }
        for (const auto& o : world.scene().Objects())
            objects.push_back(o->name);
        EXPECT_EQ(Ids(world.scene().FindAllOfType<Shape>(true)), left);
        EXPECT_EQ(log, updates);
        EXPECT_EQ(objects, left);
        EXPECT_EQ(world.scene().AllComponents().size(), 2 * left.size());
    }
}

TEST_F(SceneListsTest, StagesFollowTheLifecycle) {
    Square* woken = Make<Square>(w, "woken");
    EXPECT_EQ(woken->LifeStage(), Stage::Awoken);
    w.Tick();
    EXPECT_EQ(woken->LifeStage(), Stage::Started);
    GameObject* asleep = w.Create("asleep");
    asleep->SetActive(false);
    Square* never = asleep->AddComponent<Square>();
    EXPECT_EQ(never->LifeStage(), Stage::Created);
    w.scene().Destroy(never);
    EXPECT_EQ(never->LifeStage(), Stage::Finished);  // never woke: no OnDestroy due
    w.scene().Destroy(woken);
    EXPECT_EQ(woken->LifeStage(), Stage::Destroyed);
    w.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"woken.Update", "woken.OnDestroy"}));
}
