#include "engine/platform/ScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"
#include "support/World.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::ScreenFit;
using engine::Vec2;

RectTransform& RectOf(engine::GameObject* o) {
    return static_cast<RectTransform&>(o->transform());
}

// An element hanging from a corner or edge of its parent: anchors and pivot at `anchor`.
engine::GameObject* Hang(engine::GameObject& parent, const std::string& name, Vec2 anchor,
                         Vec2 offset, Vec2 size) {
    engine::GameObject* o = parent.scene().CreateObject(name, &parent.transform(), true);
    RectTransform& rt = RectOf(o);
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(offset);
    return o;
}

// The level's shape in small: a canvas that may grow to 2560, a HUD kept on the safe area with
// a switch hanging from its top-left corner and a hint from its bottom edge, and a panel over
// the whole canvas.
class ScreenFitting : public ::testing::Test {
protected:
    testing_support::World w;
    engine::UiModule& ui = w.engine.Add<engine::UiModule>();
    engine::GameObject* hud = nullptr;
    engine::GameObject* toggleObject = nullptr;
    engine::GameObject* hint = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Toggle* toggle = nullptr;

    void SetUp() override {
        Screen::Reset();
        ScreenFit::SetSafeInsets({});
        w.Build([&] {
            engine::GameObject* canvas = platform_test::MakeCanvas(w.scene());
            auto* c = canvas->GetComponent<engine::Canvas>();
            c->maxHeight = 2560;
            c->minTouchSize = 48;
            hud = canvas->scene().CreateObject("Hud", &canvas->transform(), true);
            RectOf(hud).anchorMin = {0, 0};
            RectOf(hud).anchorMax = {1, 1};
            RectOf(hud).sizeDelta = {0, 0};
            RectOf(hud).SetAnchoredPosition({0, 0});
            hud->AddComponent<engine::SafeArea>();
            toggleObject = Hang(*hud, "Toggle", {0, 1}, {40, -400}, {70, 70});
            toggleObject->AddComponent<engine::Image>();
            toggle = toggleObject->AddComponent<engine::Toggle>();
            hint = Hang(*hud, "Hint", {0.5f, 0}, {0, 300}, {900, 100});
            panel = Hang(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 600});
        });
        w.Tick();
    }
    void TearDown() override {
        Screen::Reset();
        ScreenFit::SetSafeInsets({});
    }
};

TEST_F(ScreenFitting, ATallWindowGrowsTheScreenAndEdgesFollowTheirAnchors) {
    const Rect toggleAt = RectOf(toggleObject).ScreenRect();
    const Rect hintAt = RectOf(hint).ScreenRect();
    const Rect panelAt = RectOf(panel).ScreenRect();
    // 390 x 844 CSS pixels at 3x: 1080 wide fills it at 2337 high.
    ASSERT_TRUE(ScreenFit::Fit(w.engine, {1170, 2532}, {390, 844}));
    EXPECT_EQ(Screen::Height(), 2337);
    const float grown = 2337 - 1920;
    EXPECT_FLOAT_EQ(RectOf(toggleObject).ScreenRect().y, toggleAt.y + grown) << "top-anchored";
    EXPECT_FLOAT_EQ(RectOf(hint).ScreenRect().y, hintAt.y) << "bottom-anchored";
    EXPECT_FLOAT_EQ(RectOf(panel).ScreenRect().y, panelAt.y + grown / 2) << "centred";
    // The whole drawable is the screen: no bars, and its corners are the screen's.
    const engine::render::Letterbox box = engine::render::ComputeLetterbox({1170, 2532});
    EXPECT_EQ(box.height, 2532);
    const glm::vec2 corner = engine::render::DrawableToLogical({0, 0}, {1170, 2532});
    EXPECT_NEAR(corner.y, 2337, 0.5f);

    // Back to 9:16 (the desktop's 540 x 960): every element exactly where it started.
    ASSERT_TRUE(ScreenFit::Fit(w.engine, {540, 960}, {540, 960}));
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(RectOf(toggleObject).ScreenRect(), toggleAt);
    EXPECT_EQ(RectOf(hint).ScreenRect(), hintAt);
    EXPECT_EQ(RectOf(panel).ScreenRect(), panelAt);
    EXPECT_FALSE(ScreenFit::Fit(w.engine, {540, 960}, {540, 960})) << "no change, no layout";
}

TEST_F(ScreenFitting, TheScreenGrowsOnlyBetween9By16AndTheCanvasLimit) {
    struct Case {
        const char* name;
        glm::ivec2 drawable;
        float height;
    };
    const Case cases[] = {
        {"9:16", {1080, 1920}, 1920},
        {"a landscape window gets bars at the sides", {1920, 1080}, 1920},
        {"a tablet, wider than 9:16", {1536, 2048}, 1920},
        {"a very tall window stops at the limit", {1000, 3000}, 2560},
        {"a pixel wider than 9:16", {541, 961}, 1920},
        {"a pixel taller, in whole pixels", {540, 961}, 1922},
    };
    for (const Case& c : cases) {
        ScreenFit::Fit(w.engine, c.drawable, c.drawable);
        EXPECT_EQ(Screen::Height(), c.height) << c.name;
    }
}

// The page lowers and raises its drawing resolution while the window keeps its CSS size: the
// drawable's rounding to whole pixels must neither change the screen's shape, nor lay anything
// out again, nor leave a black line at an edge, and a touch must land where it did.
TEST_F(ScreenFitting, TheDrawingResolutionChangesNothingButThePixels) {
    const glm::ivec2 window{390, 844};
    ASSERT_TRUE(ScreenFit::Fit(w.engine, {1170, 2532}, window));
    const float height = Screen::Height();
    const Rect toggleAt = RectOf(toggleObject).ScreenRect();
    const glm::vec2 touchAt{60, 700};  // a window point, in CSS pixels
    const glm::vec2 landed = engine::render::WindowToLogical(touchAt, window, {1170, 2532});
    // 3x, the page's budget (1.1x) and the steps down to 0.75x of a CSS pixel.
    const glm::ivec2 drawables[] = {{429, 930}, {384, 832}, {343, 744}, {307, 665}, {292, 633}};
    for (const glm::ivec2 drawable : drawables) {
        SCOPED_TRACE(testing::Message() << drawable.x << " x " << drawable.y);
        EXPECT_FALSE(ScreenFit::Fit(w.engine, drawable, window)) << "laid out again";
        EXPECT_EQ(Screen::Height(), height);
        EXPECT_EQ(RectOf(toggleObject).ScreenRect(), toggleAt);
        const engine::render::Letterbox box = engine::render::ComputeLetterbox(drawable);
        EXPECT_EQ(box.width, drawable.x);
        EXPECT_EQ(box.height, drawable.y);
        const glm::vec2 p = engine::render::WindowToLogical(touchAt, window, drawable);
        EXPECT_NEAR(p.x, landed.x, 1.0f);
        EXPECT_NEAR(p.y, landed.y, 1.0f);
    }
}

TEST_F(ScreenFitting, TheCameraKeepsItsWidthAndShowsMoreHeight) {
    const float designFov = 60;
    ScreenFit::Fit(w.engine, {1080, 2400}, {1080, 2400});
    const float fov = Screen::VerticalFov(designFov);
    // The same half-width at depth 1: tan(v/2) * aspect is unchanged.
    const auto halfWidth = [](float fovDeg, float aspect) {
        return std::tan(fovDeg * 0.5f * engine::Mathf::Deg2Rad) * aspect;
    };
    EXPECT_NEAR(halfWidth(fov, 1080 / Screen::Height()), halfWidth(designFov, 1080.0f / 1920),
                1e-5);
    EXPECT_GT(fov, designFov);
}

TEST_F(ScreenFitting, TheSafeAreaInsetsTheHudButNotTheCanvas) {
    const Rect panelAt = RectOf(panel).ScreenRect();
    // A notch of 47 CSS pixels at the top and a home bar of 34 at the bottom of 390 x 844.
    ScreenFit::SetSafeInsets({47, 0, 34, 0});
    ASSERT_TRUE(ScreenFit::Fit(w.engine, {1170, 2532}, {390, 844}));
    const float perCss = 1080.0f / 390;
    const Rect safe = Screen::SafeArea();
    EXPECT_NEAR(safe.y, 34 * perCss, 0.01f);
    EXPECT_NEAR(safe.y + safe.height, Screen::Height() - 47 * perCss, 0.01f);
    const Rect hudAt = RectOf(hud).ScreenRect();
    EXPECT_NEAR(hudAt.y, safe.y, 0.01f);
    EXPECT_NEAR(hudAt.height, safe.height, 0.01f);
    EXPECT_NEAR(RectOf(toggleObject).ScreenRect().y + 70 + 400, safe.y + safe.height, 0.01f);
    EXPECT_NEAR(RectOf(hint).ScreenRect().y, safe.y + 300, 0.01f);
    EXPECT_NEAR(RectOf(panel).ScreenRect().y, panelAt.y + (Screen::Height() - 1920) / 2, 0.01f)
        << "the panel hangs from the canvas, which fills the whole screen";

    // Insets the black bars already cover take nothing more: 9:16 content on a wider window.
    ScreenFit::SetSafeInsets({0, 0, 0, 30});
    ScreenFit::Fit(w.engine, {1200, 960}, {1200, 960});
    EXPECT_EQ(Screen::SafeArea().x, 0) << "the bar at the left is 330 pixels wide";
}

TEST_F(ScreenFitting, AToggleCatchesATouchWithinTheLeastTouchSize) {
    // 412 CSS pixels across: 48 of them are 126 logical pixels, the switch is drawn 70 wide.
    ScreenFit::Fit(w.engine, {824, 1830}, {412, 915});
    const float least = 48 * 1080.0f / 412;
    EXPECT_NEAR(Screen::MinTouchSize(), least, 0.01f);
    const Vec2 centre = RectOf(toggleObject).ScreenRect().Center();
    const auto tap = [&](Vec2 at) {
        w.Press(at);
        w.Tick();
        w.Release(at);
        w.Tick();
    };
    tap(centre + Vec2{0, least / 2 - 3});
    EXPECT_FALSE(toggle->IsOn()) << "just inside the grown target";
    tap(centre + Vec2{least / 2 + 3, 0});
    EXPECT_FALSE(toggle->IsOn()) << "just outside it";
    // A neighbour whose grown target overlaps: each touch goes to the nearer centre.
    engine::GameObject* other = nullptr;
    w.Build([&] {
        other = Hang(*hud, "Other", {0, 1}, {40, -400 - 100}, {70, 70});
        other->AddComponent<engine::Image>();
        other->AddComponent<engine::Toggle>();
    });
    w.Tick();
    auto* otherToggle = other->GetComponent<engine::Toggle>();
    const Vec2 otherCentre = RectOf(other).ScreenRect().Center();
    ASSERT_LT(otherCentre.y - centre.y + least, least * 2) << "the targets overlap";
    tap(centre + Vec2{0, -45});
    EXPECT_TRUE(toggle->IsOn()) << "45 below the first, 55 above the second: the first turns";
    EXPECT_TRUE(otherToggle->IsOn());
    tap(centre + Vec2{0, -55});
    EXPECT_FALSE(otherToggle->IsOn());
    // A panel drawn over both takes every touch outside their drawn rectangles.
    engine::GameObject* cover = nullptr;
    w.Build([&] {
        cover = Hang(*hud, "Cover", {0.5f, 0.5f}, {0, 0}, {2000, 4000});
        cover->AddComponent<engine::Image>();
    });
    w.Tick();
    tap(centre + Vec2{0, 40});
    EXPECT_TRUE(toggle->IsOn()) << "under the panel";
    cover->SetActive(false);

    // A run without a window has no least size: the drawn rectangle is the target.
    Screen::Reset();
    tap(centre + Vec2{0, 40});
    EXPECT_TRUE(toggle->IsOn()) << "no least size without a window";
}

}  // namespace
