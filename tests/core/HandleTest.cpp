// Handles are slot and generation: a handle kept past its target's death reads as empty even
// once the slot has a new tenant, whatever outlives the scene it was made in, and a debug build
// stops on dereferencing an empty one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {
class Tag : public Component {
    ENGINE_COMPONENT(Tag)
public:
    int value = 0;
};
}  // namespace

TEST(HandleTest, StaleHandleStaysEmptyWhenItsSlotIsReused) {
    World w;
    Tag* old = w.Create("old")->AddComponent<Tag>();
    Handle<Tag> stale = old;
    Handle<GameObject> staleObject = &old->gameObject();
    const SlotId oldSlot = old->Slot();
    w.scene().Destroy(&old->gameObject());
    w.Tick();
    ASSERT_TRUE(stale.Empty());

    // The freed slots go to the next objects made; none of them answers to the old handles.
    std::vector<Handle<Tag>> fresh;
    bool reused = false;
    for (int i = 0; i < 4; ++i) {
        Tag* t = w.Create("new")->AddComponent<Tag>();
        t->value = i + 1;
        fresh.emplace_back(t);
        reused = reused || t->Slot().index == oldSlot.index ||
                 t->gameObject().Slot().index == oldSlot.index ||
                 t->gameObject().transform().Slot().index == oldSlot.index;
    }
    EXPECT_TRUE(reused);
    EXPECT_TRUE(stale.Empty());
    EXPECT_TRUE(staleObject.Empty());
    EXPECT_TRUE(stale.Expired());
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(fresh[i].Empty());
        EXPECT_EQ(fresh[i]->value, i + 1);
        EXPECT_FALSE(fresh[i] == stale);
    }
    EXPECT_FALSE(Handle<Tag>().Expired());  // never set is not the same as expired
}

// Handles copied into places that outlive the scene (a lambda, a long-lived list) read as
// empty once the scene is gone, and equal each other as empty handles do.
TEST(HandleTest, CopiesOutliveTheirSceneAndReadEmpty) {
    std::vector<Handle<Tag>> kept;
    std::function<bool()> probe;
    {
        auto w = std::make_unique<World>();
        Tag* t = w->Create("t")->AddComponent<Tag>();
        kept.assign(3, t);
        probe = [h = Handle<Tag>(t)] { return h.Empty(); };
        EXPECT_FALSE(probe());
        EXPECT_TRUE(kept[0] == kept[2]);
    }
    EXPECT_TRUE(probe());
    for (auto& h : kept)
        EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(kept[0] == Handle<Tag>());
}

#ifndef NDEBUG
TEST(HandleDeathTest, DereferencingAnEmptyHandleStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handle<Tag> empty;
    EXPECT_DEATH((void)empty->value, "empty handle was dereferenced");
    Handle<Tag> stale;
    {
        World w;
        stale = w.Create("t")->AddComponent<Tag>();
    }
    EXPECT_DEATH((void)(*stale).value, "empty handle was dereferenced");
}
#endif
