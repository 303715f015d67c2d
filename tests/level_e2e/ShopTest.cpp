// The shop of hammer looks, used with presses as a finger makes them: it opens from the end
// panel, buys a look the coins pay for and puts it on the level's hammer, refuses one they do
// not, puts back a look already owned for nothing, and the choice outlives a reload.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/PlayerProgress.h"
#include "level_e2e/ShippedScene.h"

namespace {

using game::PlayerProgress;

class Shop : public shipped_scene::ShippedScene {
protected:
    void SetUp() override {
        PlayerProgress::Reset();
        game::LevelProgress::SetCoins(100);
        ShippedScene::SetUp();
    }
    engine::Rgba HeadColor() {
        engine::GameObject* head = Find("HammerHead");
        return head ? head->GetComponent<engine::MeshRenderer>()->material.color()
                    : engine::Rgba::Clear();
    }
    std::string Label(int tile) {
        engine::GameObject* o = Find("ShopTile" + std::to_string(tile) + "Label");
        return o ? o->GetComponent<engine::Text>()->text : "";
    }
    void Press(const std::string& name) {
        Tap(CentreOf(name), 4);
        TickSeconds(0.1);
    }
};

TEST_F(Shop, BuysWhatTheCoinsPayForAndPutsItOnTheHammer) {
    const engine::Rgba classic = HeadColor();
    EXPECT_EQ(Find("ShopView"), nullptr) << "the shop waits for the end panel";
    game::LevelManager::main->EndLevel();
    run.Tick();
    const int swings = events["OnHammerDefaultHitEvent"];
    Press("ShopButton");
    ASSERT_NE(Find("ShopView"), nullptr);
    EXPECT_EQ(Label(0), "IN USE");
    EXPECT_EQ(Label(1), "50");

    Press("ShopTile1");  // 50 coins
    EXPECT_EQ(game::LevelProgress::Coins(), 50);
    EXPECT_TRUE(PlayerProgress::OwnsLook(1));
    EXPECT_EQ(PlayerProgress::ChosenLook(), 1);
    EXPECT_EQ(Label(1), "IN USE");
    EXPECT_EQ(Label(0), "OWNED");
    const engine::Rgba bought = HeadColor();
    EXPECT_NE(bought, classic);

    Press("ShopTile3");  // 110 coins: too dear
    EXPECT_EQ(game::LevelProgress::Coins(), 50);
    EXPECT_FALSE(PlayerProgress::OwnsLook(3));
    EXPECT_EQ(PlayerProgress::ChosenLook(), 1);
    EXPECT_EQ(Label(3), "110");

    Press("ShopTile0");  // owned from the start: worn again for nothing
    EXPECT_EQ(game::LevelProgress::Coins(), 50);
    EXPECT_EQ(HeadColor(), classic);
    Press("ShopTile1");  // bought: no second payment
    EXPECT_EQ(game::LevelProgress::Coins(), 50);
    EXPECT_EQ(HeadColor(), bought);

    Press("ShopBack");
    EXPECT_EQ(Find("ShopView"), nullptr);
    EXPECT_NE(Find("EndPanel"), nullptr);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], swings) << "a tap in the shop swung the hammer";

    // The next level's hammer wears the look.
    Press("EndPanelButton");
    EXPECT_EQ(HeadColor(), bought);
}

}  // namespace

namespace {

engine::Rect RectOf(engine::GameObject* o) {
    auto* rt = o ? dynamic_cast<engine::RectTransform*>(&o->transform()) : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Mounted from templates of their own, the shop's button and panel still land where their
// files place them in the panel they are mounted in: on screen, clear of each other.
TEST_F(Shop, ButtonsAndTilesLieOnScreenClearOfEachOther) {
    game::LevelManager::main->EndLevel();
    run.Tick();
    const engine::Rect screen = RectOf(Find("Canvas"));
    std::vector<std::string> controls = {"EndPanelButton", "ShopButton"};
    for (const std::string& name : controls)
        EXPECT_TRUE(Inside(RectOf(Find(name)), screen)) << name;
    EXPECT_FALSE(Overlap(RectOf(Find("EndPanelButton")), RectOf(Find("ShopButton"))));

    Press("ShopButton");
    controls = {"ShopTitle", "ShopCoinsText", "ShopBack"};
    for (int i = 0; i < 8; ++i)
        controls.push_back("ShopTile" + std::to_string(i));
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i]);
        const engine::Rect r = RectOf(Find(controls[i]));
        EXPECT_TRUE(Inside(r, screen));
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, RectOf(Find(controls[j])))) << controls[j];
    }
}

// The looks on sale: one free look every player has, at least six to buy, and no id twice (a
// look whose id came earlier is never shown, and a player who bought it would lose it).
TEST(ShippedLooks, OneFreeLookAndSixOrMoreToBuyEachWithItsOwnId) {
    std::ifstream file(std::string(NAILRUSH_ASSETS) + "/templates/hammer_looks.json");
    const auto doc = nlohmann::json::parse(file);
    std::set<int> ids;
    int free = 0, priced = 0;
    for (const auto& o : doc["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "HammerLook") {
                const int id = c["fields"]["_id"];
                EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
                (c["fields"]["_price"] == 0 ? free : priced)++;
                if (id == PlayerProgress::kFirstLook)
                    EXPECT_EQ(c["fields"]["_price"], 0) << "the look every player has is sold";
            }
    EXPECT_EQ(free, 1);
    EXPECT_GE(priced, 6);
    EXPECT_TRUE(ids.count(PlayerProgress::kFirstLook));
}

}  // namespace
