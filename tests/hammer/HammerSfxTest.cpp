// The strike sound: played on the release frame while sound effects are on, one random clip of
// the list each time, never from an empty list.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene3d/Camera.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerSFX.h"
#include "game/level/GameSettings.h"
#include "support/TestFiles.h"
#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {

std::vector<SoundClip> Clips(int count) {
    std::vector<SoundClip> clips;
    for (int i = 1; i <= count; ++i)
        clips.push_back({"sounds/hit_" + std::to_string(i) + ".wav"});
    return clips;
}

// A hammer with its sound, and the settings kept in a folder of the test's own.
struct HammerSfxTest : test::TempDirTest {
    std::optional<test::ScopedEnv> configDir;
    std::optional<World> w;
    game::GameSettings* settings = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        TempDirTest::SetUp();
        configDir.emplace("NAILRUSH_CONFIG_DIR", _dir.c_str());
        game::GameSettings::ForgetForRelaunch();
    }
    void TearDown() override {
        w.reset();
        game::GameSettings::ForgetForRelaunch();
        configDir.reset();
        TempDirTest::TearDown();
    }
    void Build(const std::vector<SoundClip>& clips) {
        w.emplace();
        w->Build([&] {
            camera = w->Create("Camera")->AddComponent<Camera>();
            camera->transform().SetPosition({7, 2, -3});
            auto* hammer = w->Create("Hammer")->AddComponent<game::Hammer>();
            hammer->transform().SetPosition({-4, 6, 9});
            SetField(*hammer, "_maxForceTime", 0.5f);
            SetField(*w->Create("Sound")->AddComponent<game::HammerSFX>(), "_beatSFX", clips);
            settings = w->Create("Settings")->AddComponent<game::GameSettings>();
        });
        w->Tick();
    }
    // Plays heard by the audio layer during one strike.
    int PlaysOfOneStrike() {
        int before = Audio::PlayCount();
        w->Tap(2);
        return Audio::PlayCount() - before;
    }
};

TEST_F(HammerSfxTest, SoundStartsOnTheReleaseFrameNotOnPressOrHold) {
    Build(Clips(1));
    int before = Audio::PlayCount();
    w->Press();
    w->Tick(5);
    EXPECT_EQ(Audio::PlayCount(), before);
    w->Release();
    w->Tick();
    EXPECT_EQ(Audio::PlayCount(), before + 1);
}

TEST_F(HammerSfxTest, AListOfOneClipAlwaysPlaysIt) {
    Build(Clips(1));
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(PlaysOfOneStrike(), 1) << "strike " << i;
        EXPECT_EQ(Audio::LastPlayed(), Clips(1)[0]);
    }
}

// Heard at the camera, wherever the hammer is, and wherever the camera has gone since.
TEST_F(HammerSfxTest, SoundIsPlacedAtTheMainCamera) {
    Build(Clips(2));
    ASSERT_EQ(PlaysOfOneStrike(), 1);
    EXPECT_EQ(Audio::LastPosition(), (Vec3{7, 2, -3}));
    camera->transform().SetPosition({-1, 5, 12});
    ASSERT_EQ(PlaysOfOneStrike(), 1);
    EXPECT_EQ(Audio::LastPosition(), (Vec3{-1, 5, 12}));
}

TEST_F(HammerSfxTest, EveryClipOfTheListComesUp) {
    Build(Clips(4));
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(PlaysOfOneStrike(), 1);
        heard.insert(Audio::LastPlayed().path);
    }
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(HammerSfxTest, SilentWithAnEmptyListOrWithSoundEffectsOff) {
    Build({});
    EXPECT_EQ(PlaysOfOneStrike(), 0);

    Build(Clips(4));
    settings->SetSFX(false);
    EXPECT_EQ(PlaysOfOneStrike(), 0);
    EXPECT_EQ(PlaysOfOneStrike(), 0);
    // The flag is read at every strike: the next one after switching on is heard.
    settings->SetSFX(true);
    EXPECT_EQ(PlaysOfOneStrike(), 1);
}

}  // namespace
