// What a run loads is what its mode needs: a headless run opens none of the drawing and sound
// libraries (SDL, its mixer, GL ES, and what they link in turn); an offscreen run opens SDL and
// GL ES with its window, and no mixer, since nobody listens. Read from the dynamic loader's own
// account of the files it opens (LD_DEBUG=files).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TestFiles.h"

namespace {

// The loader's lines of one run of the game, and its exit code.
std::string LoadedBy(const std::string& args, const std::string& dir, int& code) {
    const std::string command = "cd '" + dir + "' && NAILRUSH_DATA_DIR='" + dir +
                                "' NAILRUSH_CONFIG_DIR='" + dir + "' LD_DEBUG=files " +
                                NAILRUSH_BINARY + " " + args + " 2>&1 >/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    code = pclose(pipe);
    return out;
}

bool Opened(const std::string& log, const char* library) {
    return log.find(std::string("file=") + library) != std::string::npos;
}

class LibrariesTest : public engine::test::TempDirTest {};

TEST_F(LibrariesTest, EachModeLoadsOnlyTheLibrariesItNeeds) {
    int code = -1;
    const std::string headless =
        LoadedBy("--headless --autoplay --seconds 0.5", _dir.string(), code);
    ASSERT_EQ(code, 0) << headless;
    // The loader does report what the program links: the account is read right.
    ASSERT_TRUE(Opened(headless, "libBulletDynamics")) << headless;
    for (const char* library :
         {"libSDL2", "libSDL2_mixer", "libGLESv2", "libEGL", "libX11", "libpulse", "libFLAC"})
        EXPECT_FALSE(Opened(headless, library)) << library << " in a headless run";

    const std::string shot = (_dir / "first.png").string();
    const std::string offscreen =
        LoadedBy("--offscreen --seconds 0.05 --screenshot 0:" + shot, _dir.string(), code);
    if (offscreen.find("running headless") != std::string::npos)
        GTEST_SKIP() << "no GL driver for an offscreen window here";
    ASSERT_EQ(code, 0) << offscreen;
    EXPECT_TRUE(Opened(offscreen, "libSDL2-2.0")) << offscreen;
    EXPECT_TRUE(Opened(offscreen, "libGLESv2")) << offscreen;
    EXPECT_FALSE(Opened(offscreen, "libSDL2_mixer")) << "a mixer in a silent run";
}

}  // namespace
