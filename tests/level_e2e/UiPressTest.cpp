// Presses on the shipped level's switches belong to the switches: they flip them without
// starting the level, charging or swinging the hammer, or opening the force gauge.
#include "engine/ui/Toggle.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

TEST_F(ShippedScene, TapsOnTheSwitchesNeitherStartTheLevelNorSwingTheHammer) {
    for (const char* name : {"SfxToggle", "VibToggle"}) {
        SCOPED_TRACE(name);
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr);
        auto* toggle = object->GetComponent<engine::Toggle>();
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
    EXPECT_EQ(events["OnGameStartedEvent"], 0);
    EXPECT_EQ(events["OnHammerStartChargingEvent"], 0);
    EXPECT_EQ(events["OnHammerHitForceEvent"], 0);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], 0);

    // A tap on the track itself still starts the level and strikes.
    Tap({540, 700}, 10);
    EXPECT_EQ(events["OnGameStartedEvent"], 1);
    EXPECT_EQ(events["OnHammerDefaultHitEvent"], 1);
}

}  // namespace
