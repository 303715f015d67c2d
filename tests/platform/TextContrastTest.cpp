// Every text the player reads stands out from what is drawn behind it by at least 4.5:1, as
// measured on the drawn frame of each phase of the shipped level (offscreen, 1080 x 1920, one
// pixel per logical pixel), not computed from the scene's colours.
//
// For each text drawn, the frame is drawn again with that text left out: the pixels that
// change are the text's (its letters and their outline), and the second frame is what is
// behind them. The letters' core is the changed pixels a fully covered letter gives there (the
// text's colour laid over the background at the text's alpha); the surround is the ring of
// pixels from 2 to the outline's width (at least 3) away from the core, which is the outline
// where a text has one and the background where it has none. The ratio is the WCAG contrast of the
// core's mean relative luminance against the surround's pixel at the 10th percentile of contrast:
// nine tenths of what rings the letters stands out at least that much. A table of every text's
// ratio is printed (docs/accessibility.md keeps it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kLeast = 4.5;
constexpr float kDimmed = 0.5f;

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0 to 255, as stored
};

Rgb At(const engine::render::Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {float(image.rgba[i]), float(image.rgba[i + 1]), float(image.rgba[i + 2])};
}

double Linear(float c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

float Largest(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Measured {
    std::string phase, object, text;
    double ratio = 0;
    int core = 0;     // pixels of the letters' core
    float shown = 1;  // the share of the text's alpha that reaches the screen
    float alpha = 1;  // the text's own alpha then (a pop-up fades)
};

// The text's letters measured on `frame` against `recoloured` (the same frame with only the
// text's colour changed, by `change` in 0..255 per channel at most), in the box the text is laid
// out in (logical pixels, origin bottom-left), widened by its outline. False when the text
// shows nowhere there.
bool Measure(const engine::render::Image& frame, const engine::render::Image& recoloured,
             float outlineWidth, float alpha, engine::Rect box, float change, Measured& out) {
    const int margin = static_cast<int>(std::ceil(outlineWidth)) + 4;
    const int x0 = std::max(0, static_cast<int>(box.x) - margin);
    const int x1 = std::min(kWidth, static_cast<int>(std::ceil(box.x + box.width)) + margin);
    const int y0 = std::max(0, kHeight - static_cast<int>(std::ceil(box.y + box.height)) - margin);
    const int y1 = std::min(kHeight, kHeight - static_cast<int>(box.y) + margin);
    if (x0 >= x1 || y0 >= y1)
        return false;
    const int w = x1 - x0, h = y1 - y0;
    // How much of the text's colour reaches each pixel: a letter's cover times its alpha.
    std::vector<float> reach(static_cast<size_t>(w) * h);
    float most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = Largest(At(frame, x0 + x, y0 + y), At(recoloured, x0 + x, y0 + y));
            reach[static_cast<size_t>(y) * w + x] = d / change;
            most = std::max(most, d / change);
        }
    if (most < 0.05f)
        return false;
    // Drawn much fainter than its own alpha: under a panel's backdrop, or fading.
    out.shown = most / std::max(alpha, 0.01f);
    // The core: pixels the letters cover fully.
    std::vector<char> core(reach.size(), 0);
    double coreLuminance = 0;
    for (size_t i = 0; i < reach.size(); ++i)
        if (reach[i] >= 0.85f * most) {
            core[i] = 1;
            coreLuminance +=
                Luminance(At(frame, x0 + static_cast<int>(i % w), y0 + static_cast<int>(i / w)));
            ++out.core;
        }
    coreLuminance /= out.core;
    // The ring around the core, past the letters' soft edge: pixels no letter touches, out
    // to the outline's width (an outline is what the letters stand on, as contrast guidelines
    // count it) or 3 pixels for a text without one (or too thin a one to count).
    const int ringWidth = std::max(3, static_cast<int>(outlineWidth));
    std::vector<int> distance(core.size(), 1 << 20);  // squared, in pixels
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (core[static_cast<size_t>(y) * w + x])
                for (int dy = -ringWidth; dy <= ringWidth; ++dy)
                    for (int dx = -ringWidth; dx <= ringWidth; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        int& d = distance[static_cast<size_t>(ny) * w + nx];
                        d = std::min(d, dx * dx + dy * dy);
                    }
    std::vector<double> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (distance[i] >= 2 * 2 && distance[i] <= ringWidth * ringWidth && reach[i] < 0.02f)
                ring.push_back(Contrast(coreLuminance, Luminance(At(frame, x0 + x, y0 + y))));
        }
    if (ring.empty())
        return false;
    std::sort(ring.begin(), ring.end());
    out.ratio = ring[ring.size() / 10];
    return true;
}

// A frame of the fixture: light green ground, a white bar (a letter's stroke) in the box
// x 500..540, y 900..1000 from the top, ringed `ring` pixels wide in dark blue; the letter's
// colour given.
engine::render::Image Fixture(int ring, std::array<uint8_t, 3> letter) {
    engine::render::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inLetter = x >= 500 && x < 540 && y >= 900 && y < 1000;
            const bool inRing =
                x >= 500 - ring && x < 540 + ring && y >= 900 - ring && y < 1000 + ring;
            const std::array<uint8_t, 3> c = inLetter ? letter
                                             : inRing ? std::array<uint8_t, 3>{25, 38, 64}
                                                      : std::array<uint8_t, 3>{150, 220, 130};
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return image;
}

// The measure on frames made by hand: a white letter on a light ground reads poorly; the same
// letter in a dark ring as wide as its outline reads well; a ring thinner than the outline the
// text asks for does not count as one.
TEST(TextContrastMeasure, TheLettersStandOnTheirOutlineWhereOneIsDrawnAndOnTheGroundElse) {
    struct Case {
        const char* name;
        int ring;
        float outlineWidth;
        bool readable;
    };
    const Case cases[] = {
        {"no outline", 0, 0, false},
        {"an outline as wide as asked", 4, 4, true},
        {"an outline of one pixel where four are asked", 1, 4, false},
    };
    // Logical box of the letter, origin bottom-left.
    const engine::Rect box{480, kHeight - 1020.0f, 80, 140};
    for (const Case& c : cases) {
        Measured m;
        ASSERT_TRUE(Measure(Fixture(c.ring, {255, 255, 255}), Fixture(c.ring, {0, 0, 0}),
                            c.outlineWidth, 1, box, 255, m))
            << c.name;
        EXPECT_EQ(m.core, 40 * 100) << c.name;
        EXPECT_EQ(m.ratio >= kLeast, c.readable) << c.name << ": " << m.ratio;
    }
}

// One phase: how a run gets there (the built-in player or taps), and when its frame is taken.
struct Phase {
    const char* name;
    bool autoplay;
    std::vector<std::pair<double, engine::PointerEvent>> taps;  // logical pixels, bottom-left
    double at;
};

std::vector<std::pair<double, engine::PointerEvent>> Taps(
    const std::vector<std::pair<double, engine::Vec2>>& at) {
    using Kind = engine::PointerEvent::Kind;
    std::vector<std::pair<double, engine::PointerEvent>> out;
    for (const auto& [t, p] : at) {
        out.push_back({t, {Kind::Down, p}});
        out.push_back({t + 0.1, {Kind::Up, p}});
    }
    return out;
}

class TextContrast : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        _window = engine::render::Window::Open(engine::render::Window::Mode::Offscreen, kWidth,
                                               kHeight, "contrast", error);
        if (_window)
            _renderer = engine::render::Renderer::Create(error);
        if (!_window || !_renderer)
            GTEST_SKIP() << "no GL ES 3 context: " << error;
    }

    // Plays a fresh run up to the phase's moment, drawing nothing until then, and measures
    // every text of that frame.
    std::vector<Measured> Play(const Phase& phase) {
        const std::string dir = ::testing::TempDir() + "nailrush_contrast_" + phase.name;
        std::filesystem::remove_all(dir);
        setenv("NAILRUSH_CONFIG_DIR", dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", dir.c_str(), 1);
        game::LevelProgress::SetCoins(0);
        std::vector<Measured> out;
        headless_level::HeadlessLevel run(7);
        run.engine.Add<engine::RenderModule>(*_window, _renderer.get());
        EXPECT_TRUE(run.Load());
        game::AutoPlayer player(7);
        size_t next = 0;
        while (run.RunTime() + 1e-9 < phase.at) {
            std::vector<engine::PointerEvent> events;
            if (phase.autoplay)
                events = player.Step(run.engine);
            for (; next < phase.taps.size() && phase.taps[next].first <= run.RunTime(); ++next)
                events.push_back(phase.taps[next].second);
            // The last frame before the moment is drawn.
            run.engine.SetDrawing(run.RunTime() + run.frameDt + 1e-9 >= phase.at);
            run.Tick(events);
        }
        const engine::render::Image frame = _renderer->ReadPixels();
        auto& render = run.engine.Get<engine::RenderModule>();
        for (engine::Text* text : run.engine.scene().FindAllOfType<engine::Text>()) {
            auto* rect = dynamic_cast<engine::RectTransform*>(&text->transform());
            if (!rect || !text->Enabled() || text->text.empty())
                continue;
            // Every channel of the text's colour moved half the range or more.
            const engine::Rgba kept = text->color;
            const auto away = [](float c) { return c > 0.5f ? 0.0f : 1.0f; };
            text->color = {away(kept.r), away(kept.g), away(kept.b), kept.a};
            const float change =
                255 * std::min({std::abs(kept.r - text->color.r), std::abs(kept.g - text->color.g),
                                std::abs(kept.b - text->color.b)});
            render.OnDraw(run.engine);
            const engine::render::Image recoloured = _renderer->ReadPixels();
            text->color = kept;
            Measured m{phase.name, text->gameObject().name, text->text};
            m.alpha = kept.a;
            if (Measure(frame, recoloured, kept.a > 0 ? text->outlineWidth : 0, kept.a,
                        rect->ScreenRect(), change, m))
                out.push_back(m);
        }
        run.engine.ResetScene("Empty", -1);
        return out;
    }

    std::unique_ptr<engine::render::Window> _window;
    std::unique_ptr<engine::render::Renderer> _renderer;
};

TEST_F(TextContrast, EveryTextOfEveryPhaseStandsOutFromWhatIsBehindIt) {
    using V = engine::Vec2;
    const Phase phases[] = {
        {"the lesson", true, {}, 1.0},
        {"part one's HUD", true, {}, 9.0},
        {"the springs", true, {}, 28.5},
        {"the launcher", true, {}, 34.0},
        {"end panel", true, {}, 44.0},
        // No blow in part one, then a jump on the springs with no score to pay it.
        {"lose panel", false, Taps({{0.5, V{540, 620}}, {27, V{540, 620}}}), 30.0},
        // The HUD's settings button.
        {"settings panel", false, Taps({{0.5, V{95, 1500}}}), 1.4},
    };
    std::vector<Measured> all;
    for (const Phase& phase : phases) {
        std::vector<Measured> measured = Play(phase);
        EXPECT_FALSE(measured.empty()) << phase.name << ": no text measured";
        all.insert(all.end(), measured.begin(), measured.end());
    }
    std::printf("| phase | text | object | alpha | contrast |\n|---|---|---|---|---|\n");
    for (const Measured& m : all) {
        // A text drawn at under half its alpha is not there to be read: the HUD under a
        // panel's backdrop, a pop-up fading out.
        const bool dimmed = m.shown < kDimmed;
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, dimmed ? "(%.1f:1, dimmed to %.0f%%)" : "%.1f:1",
                      m.ratio, 100 * m.shown);
        std::printf("| %s | %s | %s | %.2f | %s |\n", m.phase.c_str(), m.text.c_str(),
                    m.object.c_str(), m.alpha, ratio);
        if (!dimmed) {
            EXPECT_GE(m.ratio, kLeast) << m.phase << ": '" << m.text << "' (" << m.object << ")";
        }
    }
}

}  // namespace
