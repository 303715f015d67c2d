// The tuning panels in the built game: drawn over an offscreen run's frames when asked, absent
// otherwise, and never a change to the game's own trace, hidden or shown.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/tools/ToolWindow.h"
#include "support/TestFiles.h"

namespace {

using engine::test::ReadText;

class TuningPanelsRunTest : public engine::test::TempDirTest {
protected:
    std::string At(const std::string& name) const { return (_dir / name).string(); }
    // Runs the game with its messages in a file; the exit code.
    int Run(const std::string& args) {
        const std::string command =
            std::string(NAILRUSH_BINARY) + " " + args + " >/dev/null 2>" + At("err.txt");
        return std::system(command.c_str());
    }

    // The share of a region's pixels (as fractions of the picture) in the panels' background.
    static double PanelShare(const std::string& png, float x0, float y0, float x1, float y1) {
        int w = 0, h = 0, channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> pixels(
            stbi_load(png.c_str(), &w, &h, &channels, 3), stbi_image_free);
        EXPECT_NE(pixels, nullptr) << png;
        if (!pixels)
            return 0;
        const engine::Rgba bg = engine::tools::ToolWindow::kPanelBackground;
        const float want[3] = {bg.r * 255, bg.g * 255, bg.b * 255};
        int inside = 0, total = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++total) {
                const unsigned char* p = pixels.get() + 3 * (y * w + x);
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same = same && std::fabs(p[c] - want[c]) <= 3;
                inside += same;
            }
        return total ? static_cast<double>(inside) / total : 0;
    }
};

TEST_F(TuningPanelsRunTest, ItsPanelsAreDrawnOverTheFrameOnlyWhenAsked) {
    const std::string common = "--offscreen --autoplay --seed 3 --seconds 1.2 --size 540x960 ";
    ASSERT_EQ(Run(common + "--inspect --screenshot 1:" + At("shown.png")), 0)
        << ReadText(At("err.txt"));
    ASSERT_EQ(Run(common + "--screenshot 1:" + At("hidden.png")), 0) << ReadText(At("err.txt"));
    // Where each window opens: scene tree and fields down the left, time top right, the trace
    // along the bottom (as shares of the picture, inside the windows' edges).
    struct Region {
        const char* panel;
        float x0, y0, x1, y1;
    };
    const Region regions[] = {{"Scene", 0.02f, 0.03f, 0.34f, 0.42f},
                              {"Fields", 0.02f, 0.46f, 0.34f, 0.79f},
                              {"Time", 0.65f, 0.03f, 0.98f, 0.2f},
                              {"Trace", 0.38f, 0.82f, 0.98f, 0.98f}};
    for (const Region& r : regions) {
        SCOPED_TRACE(r.panel);
        EXPECT_GT(PanelShare(At("shown.png"), r.x0, r.y0, r.x1, r.y1), 0.4);
        EXPECT_LT(PanelShare(At("hidden.png"), r.x0, r.y0, r.x1, r.y1), 0.01);
    }
}

TEST_F(TuningPanelsRunTest, TheGamesTraceIsTheSameHiddenOrShown) {
    const std::string common = "--autoplay --seed 42 --seconds 6 ";
    ASSERT_EQ(Run(common + "--headless --trace " + At("none.txt")), 0);
    ASSERT_EQ(Run(common + "--offscreen --trace " + At("hidden.txt")), 0);
    ASSERT_EQ(Run(common + "--offscreen --inspect --trace " + At("shown.txt")), 0);
    const std::string none = ReadText(At("none.txt"));
    ASSERT_GT(none.size(), 1000u);
    EXPECT_EQ(ReadText(At("hidden.txt")), none);
    // Shown from the start and left alone, it changes nothing either (its "tuning panels shown"
    // comes before the trace begins).
    EXPECT_EQ(ReadText(At("shown.txt")), none);
}

}  // namespace
