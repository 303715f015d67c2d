// The player's options beyond the two switches: kept in the switches' settings file with its
// rules (every key kept, unknown ones byte for byte, a damaged file set aside), restored at a
// launch, and defaulting to what the system says where the file is silent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/SystemPreferences.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/GameSettings.h"
#include "game/level/PlayerOptions.h"
#include "support/TestFiles.h"

using namespace engine;
using game::GameSettings;
using game::PlayerOptions;

namespace {

// These cases drive the option setters and getters against a settings file in a temporary
// directory that an environment variable points to. The settings and the system preferences are
// static state shared by the whole process, so the fixture resets them around each test. A
// relaunch is played by making the settings forget what they hold, so the next getter has to
// answer from the file. The two language tables at the end need no file: they check how a tag is
// chosen and how a locale name becomes one.
struct PlayerOptionsTest : test::TempDirTest {
    std::optional<test::ScopedEnv> configDir;

    void SetUp() override {
        TempDirTest::SetUp();
        // The base SetUp has to come first because the path is taken from _dir. The forget comes
        // after this line, so the next read goes to this directory.
        configDir.emplace("NAILRUSH_CONFIG_DIR", _dir.c_str());
        GameSettings::ForgetForRelaunch();
    }
    void TearDown() override {
        GameSettings::ForgetForRelaunch();
        // These values are static and would otherwise carry over into the next test.
        SystemPreferences::SetReducedMotion(false);
        SystemPreferences::SetLanguage("");
        configDir.reset();
        TempDirTest::TearDown();
    }
    test::fs::path StoreFile() const { return _dir / std::string(SettingsStore::kFileName); }
    static void Relaunch() { GameSettings::ForgetForRelaunch(); }
};

TEST_F(PlayerOptionsTest, OptionsShareTheSwitchesFileAndKeepWhatElseItHolds) {
    test::WriteText(StoreFile(), R"({"sfxEnabled": 0, "theirs": "kept as written"})");
    PlayerOptions::SetTapToCharge(true);
    PlayerOptions::SetReducedMotion(true);
    PlayerOptions::SetLargeText(true);
    PlayerOptions::SetLanguage("de");
    const std::string text = test::ReadText(StoreFile());
    // The file was written with a space after each colon and is searched for without one, so a
    // match shows that it was rewritten with both values intact.
    EXPECT_NE(text.find(R"("theirs":"kept as written")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("sfxEnabled":0)"), std::string::npos) << text;

    Relaunch();
    EXPECT_FALSE(GameSettings::IsSFXEnabled());
    EXPECT_TRUE(PlayerOptions::TapToCharge());
    EXPECT_TRUE(PlayerOptions::ReducedMotion());
    EXPECT_TRUE(PlayerOptions::LargeText());
    EXPECT_EQ(PlayerOptions::Language(), "de");

    // A language the table does not have is "follow the system" again.
    PlayerOptions::SetLanguage("fr");
    Relaunch();
    EXPECT_EQ(PlayerOptions::LanguageSetting(), "");
}

TEST_F(PlayerOptionsTest, AFileSilentOnAnOptionTakesTheSystemsWord) {
    struct Case {
        const char* name;
        // nullopt means no file at all, which is not the same as a file that lacks the key.
        std::optional<std::string> file;
        bool systemReducedMotion;
        bool reducedMotion;
    };
    const Case cases[] = {
        {"fresh install, motion as usual", std::nullopt, false, false},
        {"fresh install on a page that prefers reduced motion", std::nullopt, true, true},
        {"the player switched it off there", R"({"reducedMotion": 0})", true, false},
        {"a damaged file", "{\"reducedMotion\": 0,,", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's file, or the rows without one would read it.
        test::fs::remove(StoreFile());
        if (c.file)
            test::WriteText(StoreFile(), *c.file);
        SystemPreferences::SetReducedMotion(c.systemReducedMotion);
        Relaunch();
        test::StderrCapture quiet;  // the store's warning about a damaged file
        // The damaged row holds a 0 and still expects true: nothing is salvaged from a broken
        // file, and the system's value is used.
        EXPECT_EQ(PlayerOptions::ReducedMotion(), c.reducedMotion);
        EXPECT_FALSE(PlayerOptions::TapToCharge());
        EXPECT_FALSE(PlayerOptions::LargeText());
    }
}

TEST_F(PlayerOptionsTest, TheLanguageIsTheSettingElseTheSystemsElseEnglish) {
    struct Case {
        const char* setting;
        const char* system;
        const char* language;
    };
    // A setting wins outright, as "de" does over "pt-BR". Otherwise the system's tag is matched
    // without regard to case, then by language alone: "pt-PT" gives "pt-BR" and "de-AT" gives
    // "de". "fr-FR" matches nothing and gives "en".
    const Case cases[] = {
        {"", "pt-BR", "pt-BR"}, {"", "pt-PT", "pt-BR"}, {"", "PT-br", "pt-BR"},
        {"", "de-AT", "de"},    {"", "de", "de"},       {"", "fr-FR", "en"},
        {"", "", "en"},         {"de", "pt-BR", "de"},  {"en", "de-DE", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerOptions::LanguageFor(c.setting, c.system), c.language)
            << c.setting << " / " << c.system;
}

TEST(SystemPreferencesTest, LocaleNamesBecomeLanguageTags) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    const Case cases[] = {{"pt_BR.UTF-8", "pt-BR"},
                          {"de_DE@euro", "de-DE"},
                          {"de", "de"},
                          {"C", ""},
                          {"POSIX", ""},
                          {"C.UTF-8", ""},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemPreferences::TagFromLocale(c.locale), c.tag) << c.locale;
}

}  // namespace
