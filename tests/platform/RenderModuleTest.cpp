/*
 * Draws a small scene of meshes, world text and canvas elements offscreen and judges it by the
 * pixels read back. The window and renderer are shared by the suite, while SetUp builds a new
 * World, render module and scene for each test. A test changes a component, calls Frame() to tick
 * and read the picture, then samples it at logical screen points and compares colours within a
 * tolerance.
 */
#include "engine/platform/RenderModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/World.h"

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;
using engine::render::Image;
using platform_test::MakeCanvas;
using platform_test::MakeElement;

// Any two of these differ by at least 0.4 in some channel, more than twice the widest tolerance
// used below, so a pixel cannot match two of them.
const Rgba kSky{0.1f, 0.15f, 0.3f};
const Rgba kRed{0.9f, 0.1f, 0.1f};
const Rgba kGreen{0.1f, 0.9f, 0.1f};
const Rgba kYellow{1, 1, 0};
const Rgba kOrange{1, 0.5f, 0};
const Rgba kMagenta{1, 0, 1};
const Rgba kCyan{0, 1, 1};

bool Near(glm::u8vec4 p, Rgba c, float tolerance = 0.06f) {
    return std::abs(p.r / 255.0f - c.r) < tolerance && std::abs(p.g / 255.0f - c.g) < tolerance &&
           std::abs(p.b / 255.0f - c.b) < tolerance;
}

// One offscreen window and renderer for the suite: building shaders and baking the font once.
class DemoScene : public ::testing::Test {
protected:
    static inline std::unique_ptr<engine::render::Window> window;
    static inline std::unique_ptr<engine::render::Renderer> renderer;
    static inline std::string error;

    static void SetUpTestSuite() {
        window = engine::render::Window::Open(engine::render::Window::Mode::Offscreen, 540, 960,
                                              "platform test", error);
        // The renderer needs the window's GL context, so it is made only once a window is open;
        // otherwise error keeps the reason for the skip message.
        if (window)
            renderer = engine::render::Renderer::Create(error);
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the renderer goes while its window still exists.
        renderer.reset();
        window.reset();
    }

    testing_support::World w;
    // These stay null when SetUp skips, which also keeps the test body from running.
    engine::RenderModule* module = nullptr;
    engine::Camera* camera = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::GameObject* hidden = nullptr;

    void SetUp() override {
        if (!window || !renderer)
            GTEST_SKIP() << "no GL ES 3 context: " << error;
        module = &w.engine.Add<engine::RenderModule>(*window, renderer.get());
        w.engine.SetDrawing(true);
        w.Build([&] {
            BuildWorld();
            BuildCanvas();
        });
    }

    engine::MeshRenderer* Mesh(const char* name, const char* primitive, Vec3 at, Rgba color) {
        auto* m = w.Create(name)->AddComponent<engine::MeshRenderer>();
        m->primitive = primitive;
        m->transform().SetPosition(at);
        m->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        engine::SetField(*m, "color", color);
        return m;
    }

    void BuildWorld() {
        camera = w.Create("Camera")->AddComponent<engine::Camera>();
        camera->backgroundColor = kSky;
        camera->transform().SetPosition({0, 2, -8});
        camera->transform().SetEulerAngles({10, 0, 0});
        Mesh("Box", "box", {-2, 0.5f, 0}, kRed);
        Mesh("Ball", "sphere", {0, 0.5f, 0}, kGreen);
        // Red and placed in front of open sky, so drawing it by mistake would change the pixel
        // that the test expects to be sky.
        hidden = &Mesh("Hidden", "box", {0, 2.5f, 0}, kRed)->gameObject();
        hidden->SetActive(false);
        auto* text = w.Create("Word")->AddComponent<engine::TextMesh>();
        text->text = "HIT";
        text->color = kYellow;
        text->transform().SetPosition({2.5f, 3, 0});
    }

    void BuildCanvas() {
        engine::GameObject* canvas = MakeCanvas(w.scene());
        auto* score =
            MakeElement(*canvas, "Score", {540, 1700}, {800, 150})->AddComponent<engine::Text>();
        score->text = "SCORE 12";
        score->fontSize = 120;
        MakeElement(*canvas, "Track", {540, 400}, {800, 60})->AddComponent<engine::Image>()->color =
            Rgba(0.2f, 0.2f, 0.2f);
        // Same rectangle as the track and made after it, so the orange covers the grey as far as
        // the slider fills it.
        auto* fill =
            MakeElement(*canvas, "Fill", {540, 400}, {800, 60})->AddComponent<engine::Image>();
        fill->color = kOrange;
        fill->fillMethod = "horizontal";
        slider = canvas->scene()
                     .CreateObject("Slider", &canvas->transform(), true)
                     ->AddComponent<engine::Slider>();
        slider->fill = fill;
        auto* gauge =
            MakeElement(*canvas, "Gauge", {200, 1200}, {200, 200})->AddComponent<engine::Image>();
        gauge->color = kMagenta;
        // The gauge spans y 1100 to 1300, so half a fill ends at 1200: the test samples 1130
        // inside it and 1270 above it.
        gauge->fillMethod = "vertical";
        gauge->fillAmount = 0.5f;
        engine::GameObject* box = MakeElement(*canvas, "Toggle", {880, 1200}, {100, 100});
        toggle = box->AddComponent<engine::Toggle>();
        auto* mark =
            MakeElement(*box, "Check", {50, 50}, {100, 100})->AddComponent<engine::Image>();
        mark->color = kCyan;
        toggle->checkmark = mark;
    }

    Image Frame() {
        w.Tick();
        return renderer->ReadPixels();
    }
    // The drawn pixel at a logical screen point (the window is half the logical size).
    static glm::u8vec4 At(const Image& image, Vec2 logical) {
        // Logical y counts from the bottom and image rows from the top. In the 540 by 960 window
        // the scale is 0.5 with no bars, so (60, 1880) becomes x 30, y 940 and row 19. Points must
        // stay below y 1920, which would give row -1.
        auto box = engine::render::ComputeLetterbox({image.width, image.height});
        int x = box.x + static_cast<int>(logical.x * box.scale);
        int y = box.y + static_cast<int>(logical.y * box.scale);
        return image.At(x, image.height - 1 - y);
    }
    Vec2 ScreenOf(const char* name) {
        Vec3 s = camera->WorldToScreenPoint(w.engine.scene().Find(name)->transform().Position());
        return {s.x, s.y};
    }
    // A step of 2 logical units is one pixel of the half-size window, so no pixel is counted
    // twice; max is left out. The wider tolerance also takes in pixels slightly blended at the
    // edges of letters.
    int Count(const Image& image, Vec2 min, Vec2 max, Rgba color) const {
        int n = 0;
        for (float y = min.y; y < max.y; y += 2)
            for (float x = min.x; x < max.x; x += 2)
                n += Near(At(image, {x, y}), color, 0.15f) ? 1 : 0;
        return n;
    }
};

TEST_F(DemoScene, WorldObjectsShowInTheirColoursOverTheBackground) {
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, {60, 1880}), kSky)) << "an empty corner";
    glm::u8vec4 box = At(image, ScreenOf("Box"));
    // Meshes are judged by their strongest channel, not an exact colour, which leaves room for
    // shading. The doubling is done in int, so a byte cannot wrap.
    EXPECT_GT(box.r, 2 * box.g);
    EXPECT_GT(box.r, 2 * box.b);
    glm::u8vec4 ball = At(image, ScreenOf("Ball"));
    EXPECT_GT(ball.g, 2 * ball.r);
    EXPECT_GT(ball.g, 2 * ball.b);
    Vec3 hiddenAt = camera->WorldToScreenPoint({0, 2.5f, 0});
    EXPECT_TRUE(Near(At(image, {hiddenAt.x, hiddenAt.y}), kSky)) << "inactive objects stay hidden";
}

TEST_F(DemoScene, TextsAreDrawnInTheWorldAndOnTheCanvas) {
    Image image = Frame();
    Vec2 word = ScreenOf("Word");
    EXPECT_GT(Count(image, word - Vec2(150, 80), word + Vec2(150, 80), kYellow), 20) << "3D text";
    EXPECT_GT(Count(image, {140, 1625}, {940, 1775}, Rgba::White()), 50) << "UI text";
}

TEST_F(DemoScene, ASliderFillsInProportionToItsValue) {
    for (float value : {0.0f, 0.25f, 0.6f, 1.0f}) {
        slider->SetValue(value);
        Image image = Frame();
        int filled = 0, total = 0;
        // The track runs from x 140 to 940, which gives 400 samples, one per pixel. A value of
        // 0.25 should fill about 100 of them, and 0.02 allows 8 either way.
        for (float x = 141; x < 940; x += 2, ++total)
            filled += Near(At(image, {x, 400}), kOrange, 0.1f) ? 1 : 0;
        EXPECT_NEAR(static_cast<float>(filled) / total, value, 0.02f) << value;
    }
}

TEST_F(DemoScene, PartialFillsAndCheckmarksShowOnlyWhatIsOn) {
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, {200, 1130}), kMagenta)) << "lower half of a vertical fill";
    EXPECT_FALSE(Near(At(image, {200, 1270}), kMagenta)) << "upper half";
    EXPECT_TRUE(Near(At(image, {880, 1200}), kCyan)) << "toggle on";
    toggle->SetIsOn(false);
    image = Frame();
    EXPECT_FALSE(Near(At(image, {880, 1200}), kCyan)) << "toggle off";
}

TEST_F(DemoScene, AFrameTakesFewDrawCallsAndSavesAsPng) {
    Frame();
    // Two visible meshes, one world text and five canvas graphics make eight things to draw, so
    // they must share draw calls to stay within four.
    EXPECT_LE(module->DrawCallsLastFrame(), 4);
    std::string path = ::testing::TempDir() + "platform_demo.png";
    std::string saveError;
    ASSERT_TRUE(module->SaveScreenshot(path, saveError)) << saveError;
    std::ifstream png(path, std::ios::binary);
    // A PNG starts with a byte that is not text, followed by the letters PNG, hence the offset of
    // 1 below. The zeroed buffer makes a short file fail the comparison.
    char signature[4] = {};
    png.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);
}

}  // namespace
