// The loop between levels, played with presses on the panels' buttons: the end panel's button
// goes on to the next level (and the level reached is kept), the lose panel's retries the same
// one, and Restart reloads the level being played.
#include "app/SceneSetup.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerProgress.h"
#include "level_e2e/ShippedScene.h"

namespace {

using game::PlayerProgress;

class LevelLoop : public shipped_scene::ShippedScene {
protected:
    void SetUp() override {
        PlayerProgress::Reset();
        // The level list's levels, as the game builds them, in place of the bare scene.
        ASSERT_TRUE(app::InstallScenes(run.engine, NAILRUSH_ASSETS, "",
                                       [this](int level) { built.push_back(level); }));
        ShippedScene::SetUp();
    }

    std::string LevelText() {
        engine::GameObject* o = Find("LevelText");
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    // Shows a panel as the level's end would, then presses its button as a finger does.
    void PressOnPanel(void (game::LevelManager::*show)(), const char* button) {
        ASSERT_NE(game::LevelManager::main.Get(), nullptr);
        (game::LevelManager::main.Get()->*show)();
        run.Tick();
        const int loads = run.engine.SceneLoadCount();
        Tap(CentreOf(button), 5);
        TickSeconds(0.2);
        ASSERT_EQ(run.engine.SceneLoadCount(), loads + 1) << button << " loaded no level";
    }

    std::vector<int> built;
};

TEST_F(LevelLoop, TheEndPanelGoesOnTheLosePanelAndRestartStay) {
    ASSERT_EQ(LevelText(), "LEVEL 1");
    PressOnPanel(&game::LevelManager::EndLevel, "EndPanelButton");
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(PlayerProgress::LevelReached(), 2);

    PressOnPanel(&game::LevelManager::LooseLevel, "LosePanelButton");
    EXPECT_EQ(LevelText(), "LEVEL 2") << "a lost level is tried again";
    EXPECT_EQ(PlayerProgress::LevelReached(), 2) << "losing neither opens nor closes a level";

    game::LevelManager::main->Restart();
    TickSeconds(0.1);
    EXPECT_EQ(LevelText(), "LEVEL 2");

    PressOnPanel(&game::LevelManager::EndLevel, "EndPanelButton");
    EXPECT_EQ(LevelText(), "LEVEL 3");
    EXPECT_EQ(PlayerProgress::LevelReached(), 3);
    EXPECT_EQ(built, (std::vector<int>{1, 2, 2, 2, 3}));
}

// Going on is only ever to a level opened by finishing the one before it: the next level of a
// level not finished is that level again, and two calls before the load skip nothing.
TEST_F(LevelLoop, NextLevelNeverPassesTheLevelReached) {
    game::LevelManager::main->NextLevel();
    TickSeconds(0.1);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(PlayerProgress::LevelPlaying(), 1);

    game::LevelManager::main->EndLevel();
    game::LevelManager::main->NextLevel();
    game::LevelManager::main->NextLevel();
    TickSeconds(0.1);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(PlayerProgress::LevelReached(), 2);
}

// A player who plays an earlier level again and finishes it keeps the furthest level reached.
TEST_F(LevelLoop, ReplayingAnEarlierLevelKeepsTheLevelReached) {
    PlayerProgress::ReachLevel(7);
    PlayerProgress::SetLevelPlaying(3);
    game::LevelManager::main->Restart();
    TickSeconds(0.1);
    ASSERT_EQ(LevelText(), "LEVEL 3");
    PressOnPanel(&game::LevelManager::EndLevel, "EndPanelButton");
    EXPECT_EQ(LevelText(), "LEVEL 4");
    EXPECT_EQ(PlayerProgress::LevelReached(), 7);
}

}  // namespace
