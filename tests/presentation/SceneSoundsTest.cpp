// Sounds the scene ties to its moments: a cue plays its clip when an action list calls it and
// stays silent while sound effects are off; the shipped level plays the click on its switches
// and buttons, the spring on a paid jump, a ding per coin in the piggy bank and the whoosh at
// the launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/FieldAccess.h"
#include "engine/data/SceneFiles.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerOptions.h"
#include "game/presentation/SceneSFX.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;

namespace {

std::string Clip(const char* file) {
    return std::string("sounds/") + file;
}

TEST(SceneSFX, PlaysItsClipAtTheCameraWhenAListCallsIt) {
    game::GameSettings::ForgetForRelaunch();
    testing_support::World w;
    game::SceneSFX* cue = nullptr;
    w.Build([&] {
        GameObject* camera = w.Create("Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 6, -8});
        camera->AddComponent<Camera>();
        GameObject* far = w.Create("FarAway");
        far->transform().SetPosition({40, 0, 90});
        cue = far->AddComponent<game::SceneSFX>();
        SetField(*cue, "_clips", std::vector<SoundClip>{{"sounds/coin.wav"}});
    });
    w.Tick();
    ActionList tap;
    tap.calls.push_back({Handle<GameObject>(&cue->gameObject()), "SceneSFX", "Play"});
    BoolActionList toggled;
    toggled.calls.push_back({Handle<GameObject>(&cue->gameObject()), "SceneSFX", "Play"});

    int before = Audio::PlayCount();
    tap.Invoke();
    toggled.Invoke(false);
    EXPECT_EQ(Audio::PlayCount(), before + 2);
    EXPECT_EQ(Audio::LastPlayed().path, "sounds/coin.wav");
    EXPECT_NEAR(Audio::LastPosition().z, -8, 1e-5f) << "heard at the camera";

    game::GameSettings settings;
    settings.SetSFX(false);
    before = Audio::PlayCount();
    tap.Invoke();
    EXPECT_EQ(Audio::PlayCount(), before) << "sound effects are off";
    settings.SetSFX(true);
    tap.Invoke();
    EXPECT_EQ(Audio::PlayCount(), before + 1);
}

class ShippedLevelSounds : public testing::Test {
protected:
    void SetUp() override {
        game::GameSettings::ForgetForRelaunch();
        game::RegisterSceneTypes(engine.Types());
        data::InstallSceneLoader(engine, NAILRUSH_ASSETS);
        engine.ResetScene("Level", 0);
        std::vector<std::string> errors;
        ASSERT_TRUE(data::LoadFile(engine, engine.scene(), "scenes/level.json", errors))
            << (errors.empty() ? "" : errors.front());
        engine.Tick(1.0f / 60);
    }
    void TearDown() override { engine.ResetScene("Empty", -1); }

    template <class T>
    T* On(const char* object) {
        GameObject* o = engine.scene().Find(object);
        EXPECT_NE(o, nullptr) << object;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The clip of the last play that `act` caused, or "" if it caused none.
    template <class F>
    std::string Heard(F act) {
        const int before = Audio::PlayCount();
        act();
        return Audio::PlayCount() > before ? Audio::LastPlayed().path : "";
    }

    Engine engine;
};

TEST_F(ShippedLevelSounds, SwitchesAndButtonsClick) {
    auto* settingsButton = On<Button>("SettingsButton");
    ASSERT_TRUE(settingsButton);
    EXPECT_EQ(Heard([&] { settingsButton->Click(); }), Clip("click.wav"));
    auto* vibration = On<Toggle>("VibToggle");
    auto* sound = On<Toggle>("SfxToggle");
    ASSERT_TRUE(vibration && sound) << "the settings panel did not open";
    EXPECT_EQ(Heard([&] { vibration->Click(); }), Clip("click.wav"));
    EXPECT_EQ(Heard([&] { sound->Click(); }), "") << "the switch that turns sound off is silent";
    EXPECT_EQ(Heard([&] { sound->Click(); }), Clip("click.wav")) << "and clicks turning it on";
    for (const char* option : {"TapToggle", "MotionToggle", "LargeTextToggle"}) {
        auto* toggle = On<Toggle>(option);
        ASSERT_TRUE(toggle) << option;
        EXPECT_EQ(Heard([&] { toggle->Click(); }), Clip("click.wav")) << option;
        toggle->Click();
    }
    for (const char* panelButton : {"LanguageButton", "CloseButton"}) {
        auto* b = On<Button>(panelButton);
        ASSERT_TRUE(b) << panelButton;
        EXPECT_EQ(Heard([&] { b->Click(); }), Clip("click.wav")) << panelButton;
    }
    game::PlayerOptions::SetLanguage("");  // the system's again, for the tests after this one
    // The end and lose panels' buttons and the shop's (its button, eight tiles and its way
    // back), shown as the level shows them.
    int buttons = 0;
    for (Button* b : engine.scene().FindAllOfType<Button>(true)) {
        const std::string& name = b->gameObject().name;
        if (name == "SettingsButton" || name == "LanguageButton" || name == "CloseButton")
            continue;  // heard above
        b->transform().Parent()->gameObject().SetActive(true);
        EXPECT_EQ(Heard([&] { b->Click(); }), Clip("click.wav")) << b->gameObject().name;
        ++buttons;
    }
    EXPECT_EQ(buttons, 12);
}

TEST_F(ShippedLevelSounds, JumpsPigCoinsAndTheLaunchAreHeard) {
    EXPECT_EQ(Heard([&] { Raise(game::LevelManager::main->OnBouncedEvent, 0.3f); }),
              Clip("spring.wav"));
    EXPECT_EQ(Heard([&] { Raise(game::FinalPigCoinsAnimation::main->OnCoinCollectedEvent); }),
              Clip("coin.wav"));

    // The launcher comes with part two and is there when part two ends; the level hears its
    // launch all the same.
    std::vector<std::string> errors;
    ASSERT_TRUE(data::LoadFile(engine, engine.scene(), "templates/final_hit_point.json", errors))
        << (errors.empty() ? "" : errors.front());
    engine.Tick(1.0f / 60);
    Raise(game::LevelManager::main->OnSecondPartEndedEvent);
    game::FinalHitMechanism* launcher = game::FinalHitMechanism::main.Get();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(Heard([&] {
                  launcher->Hit();
                  for (int i = 0; i < 20; ++i)
                      engine.Tick(1.0f / 60);
              }),
              Clip("whoosh.wav"));
}

}  // namespace
