// Every test program keeps the game's settings and reports in a folder of its own, removed when
// it ends: a test that plays the level (or starts the nailrush program, which inherits the
// environment) must never write into the real player's files. Tests that need a folder of their
// own still set the variables themselves; the XDG ones are set too, for code that looks there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class UserDirsSandbox : public testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/nailrush-test-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        Point("NAILRUSH_CONFIG_DIR", _dir / "config");
        Point("NAILRUSH_DATA_DIR", _dir / "data");
        Point("XDG_CONFIG_HOME", _dir / "xdg-config");
        Point("XDG_DATA_HOME", _dir / "xdg-data");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

private:
    static void Point(const char* variable, const std::filesystem::path& folder) {
        setenv(variable, folder.c_str(), 1);
    }

    std::filesystem::path _dir;
};

[[maybe_unused]] testing::Environment* const sandbox =
    testing::AddGlobalTestEnvironment(new UserDirsSandbox);

}  // namespace
