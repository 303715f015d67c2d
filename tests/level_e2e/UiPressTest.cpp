// Presses on the shipped level's settings button, the settings panel's switches and the panel
// buttons belong to them: they open the panel, flip the switches and restart the level without
// starting it, charging or swinging the hammer, or opening the force gauge.
#include "engine/ui/Toggle.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerOptions.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

TEST_F(ShippedScene, TapsOnTheSwitchesNeitherStartTheLevelNorSwingTheHammer) {
    Tap(CentreOf("SettingsButton"), 2);
    run.Tick();
    ASSERT_NE(Find("SettingsPanel"), nullptr) << "the settings button opened no panel";
    for (const char* name :
         {"SfxToggle", "VibToggle", "TapToggle", "MotionToggle", "LargeTextToggleLabel"}) {
        SCOPED_TRACE(name);
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr);
        auto* toggle = object->GetComponent<engine::Toggle>();
        if (!toggle)  // a label: part of its switch
            toggle = object->transform().Parent()->gameObject().GetComponent<engine::Toggle>();
        ASSERT_NE(toggle, nullptr);
        const bool before = toggle->IsOn();
        const engine::Vec2 at = CentreOf(name);
        run.Tick({{engine::PointerEvent::Kind::Down, at}});
        for (int i = 0; i < 30; ++i) {
            run.Tick();
            EXPECT_EQ(Find("Gauge"), nullptr) << "the force gauge opened over the switch";
        }
        run.Tick({{engine::PointerEvent::Kind::Up, at}});
        TickSeconds(1.0);
        EXPECT_NE(toggle->IsOn(), before);
    }
    Tap(CentreOf("CloseButton"), 2);
    run.Tick();
    EXPECT_EQ(Find("SettingsPanel"), nullptr) << "the close button left the panel open";
    EXPECT_EQ(events["OnGameStartedEvent"], 0);
    EXPECT_EQ(events["OnHammerStartChargingEvent"], 0);
    EXPECT_EQ(events["OnHammerHitForceEvent"], 0);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], 0);

    // A tap on the track itself still starts the level; with the two-tap option switched on
    // above, it begins a charge that the next tap strikes.
    Tap({540, 700}, 10);
    EXPECT_EQ(events["OnGameStartedEvent"], 1);
    EXPECT_EQ(events["OnHammerStartChargingEvent"], 1);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], 0);
    Tap({540, 700}, 2);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], 1);
    game::PlayerOptions::SetTapToCharge(false);
}

// A press on a panel's button belongs to the button: it restarts the level, and neither the
// press nor its release swings the hammer of the level it leaves or starts the one it loads.
TEST_F(ShippedScene, TapsOnAPanelButtonRestartWithoutStartingTheNewLevel) {
    struct Case {
        const char* panel;
        const char* button;
        void (game::LevelManager::*show)();
    };
    const Case cases[] = {
        {"LosePanel", "LosePanelButton", &game::LevelManager::LooseLevel},
        {"EndPanel", "EndPanelButton", &game::LevelManager::EndLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Tap({540, 700}, 10);
        const int started = events["OnGameStartedEvent"];
        const int swings = events["OnHammerDefaultHitEvent"];
        const int charges = events["OnHammerStartChargingEvent"];
        ASSERT_GE(started, 1);
        (game::LevelManager::main.Get()->*c.show)();
        run.Tick();
        ASSERT_NE(Find(c.panel), nullptr);
        const int loads = run.engine.SceneLoadCount();
        const engine::Vec2 at = CentreOf(c.button);
        run.Tick({{engine::PointerEvent::Kind::Down, at}});
        TickSeconds(0.3);
        run.Tick({{engine::PointerEvent::Kind::Up, at}});
        TickSeconds(1.0);
        EXPECT_EQ(run.engine.SceneLoadCount(), loads + 1) << "the button restarted the level";
        EXPECT_EQ(Find(c.panel), nullptr);
        EXPECT_EQ(events["OnHammerStartChargingEvent"], charges);
        EXPECT_EQ(events["OnHammerDefaultHitEvent"], swings);
        EXPECT_EQ(events["OnGameStartedEvent"], started) << "the new level waits for its tap";
        ASSERT_NE(game::LevelManager::main.Get(), nullptr);
        EXPECT_FALSE(game::LevelManager::main->IsLevelStarted());
    }
}

}  // namespace
