// Bonus platforms: the nearest one along x wins, ties go to the earlier one in the list, and
// the labels show their multipliers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene3d/TextMesh.h"
#include "game/closing/BonusScene.h"
#include "support/World.h"

using namespace engine;
using game::BonusPlatform;
using game::BonusScene;
using testing_support::World;

namespace {

// Build keeps the platforms in the same order as the scene's own list, so an index into platforms
// is a list index whatever the x positions are.
struct BonusSceneTest : ::testing::Test {
    World w;
    BonusScene* bonus = nullptr;
    std::vector<BonusPlatform*> platforms;

    // Platforms at the given x, listed in the order given, multipliers 1, 2, 3, ...
    void Build(const std::vector<float>& xs) {
        w.Build([&] {
            bonus = w.Create("Bonus")->AddComponent<BonusScene>();
            std::vector<Handle<BonusPlatform>> list;
            for (size_t i = 0; i < xs.size(); ++i) {
                GameObject* o = w.Create("Platform");
                o->transform().SetPosition({xs[i], -1, 3});
                auto* label = w.Create("Label", o)->AddComponent<TextMesh>();
                auto* p = o->AddComponent<BonusPlatform>();
                SetField(*p, "multiplier", static_cast<int>(i) + 1);
                SetField(*p, "text", Handle<TextMesh>(label));
                platforms.push_back(p);
                list.push_back(p);
            }
            SetField(*bonus, "platforms", list);
        });
        w.Tick();
    }
};

TEST_F(BonusSceneTest, NearestAlongXWinsAndTiesGoToTheEarlierPlatform) {
    Build({0, 5, 10});
    struct Case {
        float x;
        int index;
    };
    // 2.5 lies exactly between 0 and 5, and 7.5 between 5 and 10. Both are exact in binary
    // floating point, so they are true ties; 7.4 and 5.01 are not, and -30 and 400 show that a hit
    // beyond the ends still gets the end platform.
    const std::vector<Case> cases = {
        {7.4f, 1}, {2.5f, 0}, {7.5f, 1}, {-30, 0}, {10, 2}, {400, 2}, {5.01f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bonus->GetBonus(c.x), platforms[c.index]) << "x = " << c.x;
}

// The same places listed backwards: at 2.5 the tie is between index 1 (x = 5) and index 2 (x = 0),
// so the winner is now the platform on the right.
TEST_F(BonusSceneTest, ListOrderNotPositionDecidesATie) {
    Build({10, 5, 0});
    EXPECT_EQ(bonus->GetBonus(2.5f), platforms[1]);
    EXPECT_EQ(bonus->GetBonus(7.5f), platforms[0]);
}

TEST_F(BonusSceneTest, NoPlatformGivesNone) {
    Build({});
    // With an empty list the result is null, which a caller has to check before using it.
    EXPECT_EQ(bonus->GetBonus(0), nullptr);
}

TEST_F(BonusSceneTest, RemovedPlatformIsPassedOver) {
    Build({0, 5, 10});
    // At 4.5 the platform at 5 would win. With it gone, 0 is 4.5 away and 10 is 5.5 away, so the
    // first one wins. platforms[1] must not be used after this.
    w.scene().Destroy(&platforms[1]->gameObject());
    w.Tick();
    EXPECT_EQ(bonus->GetBonus(4.5f), platforms[0]);
}

TEST_F(BonusSceneTest, LabelsReadLowerCaseXAndTheMultiplier) {
    Build({0, 5});
    EXPECT_EQ(platforms[0]->text->text, "x1");
    EXPECT_EQ(platforms[1]->text->text, "x2");
}

TEST(BonusPlatformTest, DefaultMultiplierIsOne) {
    World w;
    BonusPlatform* p = nullptr;
    w.Build([&] {
        p = w.Create("Platform")->AddComponent<BonusPlatform>();
        // The label is linked but the multiplier is left alone, so the text shows the value the
        // component starts with.
        SetField(*p, "text", Handle<TextMesh>(w.Create("Label")->AddComponent<TextMesh>()));
    });
    w.Tick();
    EXPECT_EQ(p->multiplier, 1);
    EXPECT_EQ(p->text->text, "x1");
}

}  // namespace
