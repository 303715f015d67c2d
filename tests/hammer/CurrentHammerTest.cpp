// The hammer the targets report to (HammerEvents::main, in game/core) and the one the rest of the
// game reads (Hammer::main) are one: the newest hammer, for both, until it is destroyed.
#include <gtest/gtest.h>

#include "HammerFixture.h"
#include "game/core/HammerEvents.h"
#include "game/targets/SafeObjects.h"

using namespace engine;
using hammer_test::HammerWorld;

namespace {

using Events = std::vector<std::string>;

TEST(CurrentHammerTest, ATargetsVerdictGoesToTheNewestHammerAndToNoneOnceItIsGone) {
    HammerWorld h;  // its events are recorded in h.events
    GameObject* newer = h.w.Create("Newer hammer");
    auto* second = newer->AddComponent<game::Hammer>();
    Events heard;
    second->OnHammerSafeHitHittableEvent.Add(
        [&](game::Hittable* t) { heard.push_back(t->gameObject().name); });
    auto* rock = h.w.Create("Rock")->AddComponent<game::SafeObjects>();
    h.events.clear();

    EXPECT_EQ(game::Hammer::main.Get(), second);
    EXPECT_EQ(game::HammerEvents::main.Get(), second);
    rock->ApplyHammerHit(1);
    EXPECT_EQ(heard, Events{"Rock"});
    EXPECT_TRUE(h.events.empty()) << "the older hammer heard " << h.events.front();

    // Gone is gone: neither handle falls back to the older hammer, and a verdict with no
    // hammer to hear it is no error.
    h.w.scene().Destroy(newer);
    EXPECT_EQ(game::Hammer::main.Get(), nullptr);
    EXPECT_EQ(game::HammerEvents::main.Get(), nullptr);
    EXPECT_FALSE(game::Hammer::main);
    rock->ApplyHammerHit(1);
    EXPECT_EQ(heard, Events{"Rock"});
    EXPECT_TRUE(h.events.empty());

    // Set through Hammer::main, the handle the targets read follows.
    game::Hammer::main = h.hammer;
    EXPECT_EQ(game::HammerEvents::main.Get(), h.hammer);
    rock->ApplyHammerHit(1);
    EXPECT_EQ(h.events, (Events{"Safe(Rock)", "SafeHit(Rock)", "DefaultHitHittable(Rock)"}));
}

}  // namespace
