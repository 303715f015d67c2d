/*
 * Checks how an app's config and data folders are chosen from environment variables, and that its
 * settings and analytics files land in them. A table of cases drives one parameterised test
 * through the order of choice: the app's own variable, then the XDG one, then HOME. Two plain
 * tests cover the stores' file paths and a run without HOME. Each test sets its variables before
 * it asks for a path.
 */
#include "engine/storage/UserDirs.h"

#include "engine/storage/FileAnalyticsSink.h"
#include "engine/storage/SettingsStore.h"
#include "support/TestFiles.h"

namespace engine {
namespace {

using test::ScopedEnv;
namespace fs = std::filesystem;

struct DirCase {
    const char* name;
    const char* app;
    const char* variablePrefix;  // the app's own variables, <prefix>_CONFIG_DIR and _DATA_DIR
    const char* overrideDir;     // the app's own variable; nullptr leaves it unset
    const char* xdg;
    const char* home;
    const char* expectedConfig;
    const char* expectedData;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const DirCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDirsTest : public testing::TestWithParam<DirCase> {};

TEST_P(UserDirsTest, PicksTheFolderByPrecedence) {
    const DirCase& c = GetParam();
    const std::string configVar = std::string(c.variablePrefix) + "_CONFIG_DIR";
    const std::string dataVar = std::string(c.variablePrefix) + "_DATA_DIR";
    ScopedEnv configOverride(configVar.c_str(), c.overrideDir);
    ScopedEnv dataOverride(dataVar.c_str(), c.overrideDir);
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv xdgData("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);

    EXPECT_EQ(UserConfigDir(c.app), fs::path(c.expectedConfig));
    EXPECT_EQ(UserDataDir(c.app), fs::path(c.expectedData));
}

// An override is the folder itself, while the XDG and HOME folders get the app's name added:
// /override stays as it is, /xdg becomes /xdg/nailrush. The value "relative" is not an absolute
// path, so that case goes on to /home/p/.config/nailrush.
INSTANTIATE_TEST_SUITE_P(
    Precedence, UserDirsTest,
    testing::Values(DirCase{"OverrideWins", "nailrush", "NAILRUSH", "/override", "/xdg", "/home/p",
                            "/override", "/override"},
                    DirCase{"EmptyOverrideIsIgnored", "nailrush", "NAILRUSH", "", "/xdg", "/home/p",
                            "/xdg/nailrush", "/xdg/nailrush"},
                    DirCase{"XdgWhenNoOverride", "nailrush", "NAILRUSH", nullptr, "/xdg", "/home/p",
                            "/xdg/nailrush", "/xdg/nailrush"},
                    DirCase{"RelativeXdgIsIgnored", "nailrush", "NAILRUSH", nullptr, "relative",
                            "/home/p", "/home/p/.config/nailrush", "/home/p/.local/share/nailrush"},
                    DirCase{"HomeWhenNoXdg", "nailrush", "NAILRUSH", nullptr, nullptr, "/home/p",
                            "/home/p/.config/nailrush", "/home/p/.local/share/nailrush"},
                    DirCase{"VariableNameFromApp", "my-app", "MY_APP", "/mine", nullptr, "/home/p",
                            "/mine", "/mine"}),
    [](const testing::TestParamInfo<DirCase>& info) { return info.param.name; });

TEST(UserDirsTest, StoresOfAnAppLiveInItsFolders) {
    ScopedEnv config("NAILRUSH_CONFIG_DIR", "/cfg");
    ScopedEnv data("NAILRUSH_DATA_DIR", "/data");
    EXPECT_EQ(SettingsStore::ForApp("nailrush").Path(), fs::path("/cfg/settings.json"));
    EXPECT_EQ(FileAnalyticsSink::ForApp("nailrush").Path(), fs::path("/data/analytics.jsonl"));
}

TEST(UserDirsTest, NoHomeFallsBackToThePasswordDatabase) {
    ScopedEnv override("NAILRUSH_CONFIG_DIR", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // The home folder now depends on the account that runs the test, so only the path's shape is
    // checked: absolute and ending in .config/nailrush.
    const fs::path dir = UserConfigDir("nailrush");
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "nailrush");
    EXPECT_EQ(dir.parent_path().filename(), ".config");
}

}  // namespace
}  // namespace engine
