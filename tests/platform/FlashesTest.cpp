// No part of a level flashes: over every second of a whole level, drawn offscreen frame after
// frame, no more than three flashes (a rise and a fall of luminance) cover a quarter of the
// screen. A flash is counted as general flashes are: the relative luminance of a pixel changes
// by at least 0.1 between frames while the darker of the two stays below 0.8.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"

namespace {

float Linear(uint8_t c) {
    const float s = c / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

std::vector<float> Luminance(const engine::render::Image& image) {
    std::vector<float> out(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.2126f * Linear(image.rgba[i * 4]) + 0.7152f * Linear(image.rgba[i * 4 + 1]) +
                 0.0722f * Linear(image.rgba[i * 4 + 2]);
    return out;
}

// +1 when a quarter of the screen or more got brighter by a flash's step, -1 when it got
// darker, 0 otherwise.
int Transition(const std::vector<float>& before, const std::vector<float>& after) {
    size_t brighter = 0, darker = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const float change = after[i] - before[i];
        if (std::abs(change) < 0.1f || std::min(before[i], after[i]) >= 0.8f)
            continue;
        (change > 0 ? brighter : darker)++;
    }
    const size_t quarter = after.size() / 4;
    return brighter >= quarter ? 1 : darker >= quarter ? -1 : 0;
}

TEST(Flashes, AChangeCountsWhenAQuarterOfTheScreenStepsByAFlashsWorth) {
    struct Case {
        const char* name;
        float share;  // of the screen that changes
        float from, to;
        int transition;
    };
    const Case cases[] = {
        {"half the screen brightens", 0.5f, 0.2f, 0.5f, 1},
        {"a quarter darkens", 0.25f, 0.6f, 0.3f, -1},
        {"a tenth is no flash", 0.1f, 0.0f, 1.0f, 0},
        {"a small step is none", 1.0f, 0.3f, 0.35f, 0},
        {"bright to brighter is none", 1.0f, 0.82f, 0.99f, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> before(1000, c.from), after(1000, c.from);
        for (size_t i = 0; i < static_cast<size_t>(c.share * 1000); ++i)
            after[i] = c.to;
        EXPECT_EQ(Transition(before, after), c.transition) << c.name;
    }
}

TEST(Flashes, AWholeLevelNeverFlashesMoreThanThreeTimesASecond) {
    std::string error;
    auto window = engine::render::Window::Open(engine::render::Window::Mode::Offscreen, 270, 480,
                                               "flashes", error);
    std::unique_ptr<engine::render::Renderer> renderer;
    if (window)
        renderer = engine::render::Renderer::Create(error);
    if (!window || !renderer)
        GTEST_SKIP() << "no GL ES 3 context: " << error;
    const std::string dir = ::testing::TempDir() + "nailrush_flashes";
    setenv("NAILRUSH_CONFIG_DIR", dir.c_str(), 1);
    setenv("NAILRUSH_DATA_DIR", dir.c_str(), 1);
    game::LevelProgress::SetCoins(0);
    {
        headless_level::HeadlessLevel run(7);
        run.engine.Add<engine::RenderModule>(*window, renderer.get());
        run.engine.SetDrawing(true);
        ASSERT_TRUE(run.Load());
        game::AutoPlayer player(7);
        std::vector<float> last;
        std::deque<int> second;  // the last 60 frames' transitions
        int transitions = 0, most = 0, frames = 0;
        while (run.RunTime() < 150 && run.Signals().ended + run.Signals().lost == 0) {
            run.Tick(player.Step(run.engine));
            std::vector<float> now = Luminance(renderer->ReadPixels());
            const int t = last.empty() ? 0 : Transition(last, now);
            last = std::move(now);
            second.push_back(t != 0);
            transitions += t != 0;
            if (second.size() > 60) {
                transitions -= second.front();
                second.pop_front();
            }
            most = std::max(most, transitions);
            ++frames;
        }
        EXPECT_GT(frames, 1200) << "a whole level was drawn";
        EXPECT_EQ(run.Signals().ended, 1);
        // Three flashes are six changes of direction.
        EXPECT_LE(most, 6) << "changes over a quarter of the screen within one second";
        run.engine.ResetScene("Empty", -1);
    }
}

}  // namespace
