// The player's settings: the toggles drive the static flags and the settings store, the flags
// outlive a reload of the level, and a launch restores them from the store (on for a fresh
// install, and for a file that cannot be read). A settings file the game cannot use costs one
// warning, never the game, and never a file that still held the player's choices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/scene3d/Camera.h"
#include "engine/storage/FileLock.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Toggle.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerSFX.h"
#include "game/level/GameSettings.h"
#include "support/TestFiles.h"
#include "support/World.h"

using namespace engine;
using game::GameSettings;
using testing_support::World;

namespace {

// The settings screen's two toggles bound to the settings as a scene file binds them, beside a
// hammer with one strike sound. Settings live in a folder of the test's own.
struct GameSettingsTest : test::TempDirTest {
    std::optional<test::ScopedEnv> configDir;
    World w;
    Toggle* vibrationToggle = nullptr;
    Toggle* sfxToggle = nullptr;

    void SetUp() override {
        TempDirTest::SetUp();
        configDir.emplace("NAILRUSH_CONFIG_DIR", _dir.c_str());
        GameSettings::ForgetForRelaunch();  // as if the process had just started
    }
    void TearDown() override {
        w.engine.ResetScene();
        GameSettings::ForgetForRelaunch();
        configDir.reset();
        TempDirTest::TearDown();
    }

    // Builds the level scene; `toggleSceneState` is what the scene file says the toggles show.
    void BuildLevel(bool toggleSceneState = true) {
        w.engine.ResetScene("Level", 0);
        w.Build([&] {
            w.Create("Camera")->AddComponent<Camera>();
            SetField(*w.Create("Hammer")->AddComponent<game::Hammer>(), "_maxForceTime", 0.5f);
            SetField(*w.Create("Sound")->AddComponent<game::HammerSFX>(), "_beatSFX",
                     std::vector<SoundClip>{{"sounds/hit_1.wav"}});
            GameObject* settingsObject = w.Create("Settings");
            auto* settings = settingsObject->AddComponent<GameSettings>();
            vibrationToggle =
                MakeToggle("Vibration", settingsObject, "SetVibration", toggleSceneState);
            sfxToggle = MakeToggle("Sfx", settingsObject, "SetSFX", toggleSceneState);
            SetField(*settings, "_vibrationToggle", Handle<Toggle>(vibrationToggle));
            SetField(*settings, "_sfxToggle", Handle<Toggle>(sfxToggle));
        });
        w.Tick();
    }
    Toggle* MakeToggle(const char* name, GameObject* settings, const char* op, bool isOn) {
        auto* toggle = w.CreateUI(name)->AddComponent<Toggle>();
        SetField(*toggle, "isOn", isOn);
        BoolActionList calls;
        calls.calls.push_back({settings, "GameSettings", op});
        SetField(*toggle, "onValueChanged", calls);
        return toggle;
    }
    bool NextStrikeHeard() {
        int before = Audio::PlayCount();
        w.Tap(2);
        return Audio::PlayCount() > before;
    }
    test::fs::path StoreFile() const { return _dir / std::string(SettingsStore::kFileName); }
    int Stored(const char* key) const {
        SettingsStore store(StoreFile());
        store.Load();
        return store.GetInt(key, -1);
    }
};

TEST_F(GameSettingsTest, SoundToggleDecidesWhetherTheNextStrikeIsHeard) {
    BuildLevel();
    ASSERT_TRUE(sfxToggle->IsOn());

    sfxToggle->Click();
    EXPECT_FALSE(GameSettings::IsSFXEnabled());
    EXPECT_EQ(Stored("sfxEnabled"), 0);
    EXPECT_FALSE(NextStrikeHeard());
    EXPECT_FALSE(NextStrikeHeard());

    sfxToggle->Click();
    EXPECT_TRUE(GameSettings::IsSFXEnabled());
    EXPECT_EQ(Stored("sfxEnabled"), 1);
    EXPECT_TRUE(NextStrikeHeard());

    // The vibration switch has its own key and leaves the sound's alone.
    vibrationToggle->Click();
    EXPECT_FALSE(GameSettings::IsVibrationEnabled());
    EXPECT_EQ(Stored("vEnabled"), 0);
    EXPECT_EQ(Stored("sfxEnabled"), 1);
    EXPECT_TRUE(NextStrikeHeard());
}

TEST_F(GameSettingsTest, FlagsSurviveAReloadOfTheLevel) {
    BuildLevel();
    vibrationToggle->Click();
    sfxToggle->Click();
    // Changed behind the game's back: a reload must keep the flags, not read the store again.
    test::WriteText(StoreFile(), R"({"vEnabled": 1, "sfxEnabled": 1})");

    BuildLevel(true);
    EXPECT_FALSE(GameSettings::IsVibrationEnabled());
    EXPECT_FALSE(GameSettings::IsSFXEnabled());
    EXPECT_FALSE(vibrationToggle->IsOn());  // shown as the flags are, not as the scene says
    EXPECT_FALSE(sfxToggle->IsOn());
    EXPECT_FALSE(NextStrikeHeard());
}

TEST_F(GameSettingsTest, ALaunchRestoresTheFlagsFromTheStore) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: a fresh install
        bool vibration, sfx;
    };
    const std::vector<Case> cases = {
        {"fresh install", std::nullopt, true, true},
        {"both off", R"({"vEnabled": 0, "sfxEnabled": 0})", false, false},
        {"only sound written", R"({"sfxEnabled": 0})", true, false},
        {"corrupt file", "{\"sfxEnabled\": 0,,", true, true},
        {"wrong kind of value", R"({"sfxEnabled": "off", "vEnabled": 0})", false, true},
    };
    for (const Case& c : cases) {
        test::fs::remove(StoreFile());
        if (c.file)
            test::WriteText(StoreFile(), *c.file);
        GameSettings::ForgetForRelaunch();
        test::StderrCapture quiet;  // the store's own warnings about bad files
        BuildLevel(!c.sfx);         // the scene's toggle states never win
        quiet.Take();
        EXPECT_EQ(GameSettings::IsVibrationEnabled(), c.vibration) << c.name;
        EXPECT_EQ(GameSettings::IsSFXEnabled(), c.sfx) << c.name;
        EXPECT_EQ(vibrationToggle->IsOn(), c.vibration) << c.name;
        EXPECT_EQ(sfxToggle->IsOn(), c.sfx) << c.name;
        EXPECT_EQ(NextStrikeHeard(), c.sfx) << c.name;
    }
}

TEST_F(GameSettingsTest, ACorruptFileIsReplacedByTheNextSwitch) {
    test::WriteText(StoreFile(), "not json at all");
    test::StderrCapture warnings;
    BuildLevel();
    sfxToggle->Click();
    vibrationToggle->Click();
    EXPECT_GE(test::CountWarnings(warnings.Take()), 1);  // someone may want to know
    EXPECT_EQ(Stored("sfxEnabled"), 0);
    EXPECT_EQ(Stored("vEnabled"), 0);

    GameSettings::ForgetForRelaunch();
    BuildLevel();
    EXPECT_FALSE(GameSettings::IsSFXEnabled());
    EXPECT_FALSE(GameSettings::IsVibrationEnabled());
}

// Storage faults met through the settings screen. The player toggles sound off and on and
// vibration twice, then the level reloads: the store warns once for the whole run (a corrupt
// file once more, to say where it was kept), the strike sound follows the switch, and a file
// that could be read but not written, or not read at all, is still there as it was.
struct StorageFault {
    const char* name;
    const char* file;
    bool unreadableFile;
    bool readOnlyFolder;
    bool vibrationAtLaunch;  // restored from the file where it could be read
};
void PrintTo(const StorageFault& fault, std::ostream* out) {
    *out << fault.name;
}

struct GameSettingsStorageFaultTest : GameSettingsTest, testing::WithParamInterface<StorageFault> {
    void ClickAndCheckSound() {
        sfxToggle->Click();
        EXPECT_FALSE(GameSettings::IsSFXEnabled());
        EXPECT_FALSE(NextStrikeHeard());
        sfxToggle->Click();
        EXPECT_TRUE(GameSettings::IsSFXEnabled());
        EXPECT_TRUE(NextStrikeHeard());
    }
};

TEST_P(GameSettingsStorageFaultTest, WarnsOnceAndThePlayGoesOn) {
    const StorageFault& fault = GetParam();
    test::WriteText(StoreFile(), fault.file);
    // Owned by the user the test plays as, so only the fault under test stands in the way.
    ASSERT_EQ(chown(_dir.c_str(), test::PermissionsBind::User(), static_cast<gid_t>(-1)), 0);
    if (fault.unreadableFile)
        test::fs::permissions(StoreFile(), test::fs::perms::none);
    if (fault.readOnlyFolder)
        test::fs::permissions(_dir, test::fs::perms::owner_read | test::fs::perms::owner_exec);

    LogCapture log;
    {
        test::PermissionsBind bind;
        if (!bind.Holds())
            GTEST_SKIP() << "cannot give up root's power over file permissions";
        BuildLevel();
        EXPECT_EQ(GameSettings::IsVibrationEnabled(), fault.vibrationAtLaunch);
        ClickAndCheckSound();
        vibrationToggle->Click();
        vibrationToggle->Click();
        EXPECT_EQ(GameSettings::IsVibrationEnabled(), fault.vibrationAtLaunch);
        BuildLevel(false);
        EXPECT_TRUE(sfxToggle->IsOn());
        EXPECT_TRUE(NextStrikeHeard());
        ClickAndCheckSound();
    }

    std::string logged;
    for (const LogLine& line : log.Lines())
        logged += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
    const bool corrupt = !fault.unreadableFile && !fault.readOnlyFolder;
    EXPECT_EQ(log.Count(LogLevel::Warning), corrupt ? 2 : 1) << logged;
    if (corrupt) {
        EXPECT_NE(logged.find("it is kept as '" + StoreFile().string() + ".bad-"),
                  std::string::npos)
            << logged;
    }
    if (fault.unreadableFile || fault.readOnlyFolder) {
        EXPECT_EQ(test::ReadText(StoreFile()), fault.file);
    } else {  // nothing left to keep in a corrupt file: the switches replace it
        EXPECT_EQ(Stored("sfxEnabled"), 1);
        EXPECT_EQ(Stored("vEnabled"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GameSettingsStorageFaultTest,
    testing::Values(
        StorageFault{"CorruptFile", "{\"sfxEnabled\": 0,,", false, false, true},
        StorageFault{"UnreadableFile", R"({"vEnabled": 0, "other": 3})", true, false, true},
        StorageFault{"ReadOnlyFolder", R"({"vEnabled": 0, "other": 3})", false, true, false},
        StorageFault{"UnreadableFileInAReadOnlyFolder", R"({"vEnabled": 0})", true, true, true}),
    [](const testing::TestParamInfo<StorageFault>& info) { return info.param.name; });

}  // namespace

// A switch made while another copy of the game held the settings lock longer than a toggle
// waits is not lost: closing the store at the end of the run writes it once the lock is free.
TEST_F(GameSettingsTest, ASwitchMadeWhileAnotherCopyHeldTheLockIsWrittenAtTheEnd) {
    BuildLevel(true);
    auto busy = std::make_unique<FileLock>();
    std::string error;
    ASSERT_TRUE(busy->Acquire(StoreFile().string() + ".lock", std::chrono::milliseconds(0), error));
    LogCapture log;
    sfxToggle->SetIsOn(false);
    EXPECT_FALSE(GameSettings::IsSFXEnabled());
    EXPECT_FALSE(test::fs::exists(StoreFile()));
    busy.reset();
    GameSettings::CloseStore();
    SettingsStore reread(StoreFile());
    reread.Load();
    EXPECT_EQ(reread.GetInt("sfxEnabled", 9), 0);
}

namespace {

// Where the platform knows there is no motor the vibration switch is left out; where it cannot
// tell (the desktop) both switches show.
TEST_F(GameSettingsTest, TheVibrationSwitchIsLeftOutOnlyWhereThereIsKnownToBeNoMotor) {
    for (bool absent : {false, true}) {
        engine::Haptics::SetKnownAbsent(absent);
        BuildLevel();
        w.Tick();
        EXPECT_EQ(vibrationToggle->gameObject().ActiveSelf(), !absent) << absent;
        EXPECT_TRUE(sfxToggle->gameObject().ActiveSelf()) << absent;
    }
    engine::Haptics::SetKnownAbsent(false);
}

}  // namespace
