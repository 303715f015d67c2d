// The drag control: straight-line drag percent, fill and tint, and switching off at the first
// release of the pointer anywhere.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/FieldRecords.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "game/hammer/SlideHammer.h"
#include "support/World.h"

using namespace engine;
using game::SlideHammer;
using testing_support::World;

namespace {

// Colours where a + (b - a) * 1 misses b by a rounding step.
constexpr Rgba kStart{0.01f, 0.02f, 0.04f, 1};
// The alpha differs from kStart's too, so the comparisons of whole colours below also cover the
// blend of the alpha.
constexpr Rgba kEnd{0.05f, 0.1f, 0.17f, 0.5f};

// Builds the control and its fill image under a plain canvas with no UiModule, sets the control's
// fields directly, and collects in raised every percent the slide event passes. With _maxDistance
// at 300, a drag's percent is its length in pixels over 300, capped at 1.
struct SlideHammerTest : ::testing::Test {
    World w;
    SlideHammer* slide = nullptr;
    Image* scale = nullptr;
    std::vector<float> raised;

    SlideHammerTest() {
        w.Build([&] {
            GameObject* canvas = w.CreateUI("Canvas");
            scale = w.CreateUI("ForceScale", canvas)->AddComponent<Image>();
            // Starts hidden, so a test that later finds the image active knows that a drag turned
            // it on.
            scale->gameObject().SetActive(false);
            slide = w.CreateUI("Slide", canvas)->AddComponent<SlideHammer>();
            SetField(*slide, "_forceScale", Handle<Image>(scale));
            SetField(*slide, "_maxDistance", 300.0f);
            SetField(*slide, "_startColor", kStart);
            SetField(*slide, "_endColor", kEnd);
        });
        slide->OnHammerSlideEvent.Add([this](float p) { raised.push_back(p); });
        w.Tick();
    }
    // Calls the handler directly with a start and a current point, so no pointer state or hit test
    // is involved.
    void Drag(Vec2 from, Vec2 to) { slide->OnDrag({from, to}); }
};

TEST_F(SlideHammerTest, PercentFollowsStraightLineDistanceNotPathLength) {
    struct Step {
        // Every step is measured from (100, 100): 150 / 300 = 0.5, 60 / 300 = 0.2, then offsets 90
        // and 120 give 150 and 0.5 again. Summing the path would already give (150 + 90) / 300 =
        // 0.8 at the second step.
        Vec2 to;
        float percent;
    };
    // Out 150 px, back to 60 px, sideways to a 5-4-3 point 150 px away, then far beyond.
    const std::vector<Step> steps = {
        {{100, 250}, 0.5f}, {{100, 160}, 0.2f}, {{190, 220}, 0.5f}, {{900, 1500}, 1.0f}};
    for (const Step& s : steps) {
        Drag({100, 100}, s.to);
        EXPECT_FLOAT_EQ(slide->ForcePercent(), s.percent) << s.to.x << "," << s.to.y;
        EXPECT_FLOAT_EQ(scale->fillAmount, s.percent);
        EXPECT_TRUE(scale->gameObject().ActiveSelf());
    }
    // Exactly one event per drag; the assertion also keeps the loop below within raised.
    ASSERT_EQ(raised.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_FLOAT_EQ(raised[i], steps[i].percent);
}

TEST_F(SlideHammerTest, DragBeyondMaxDistanceIsExactlyFullAndEndColour) {
    // 900 px is three times the maximum. The checks are exact on purpose: a plain blend at 1 would
    // miss kEnd by a rounding step.
    Drag({100, 100}, {100, 1000});
    EXPECT_EQ(slide->ForcePercent(), 1.0f);
    EXPECT_EQ(scale->fillAmount, 1.0f);
    EXPECT_EQ(scale->color, kEnd);
    EXPECT_EQ(raised.back(), 1.0f);

    // A drag of no length takes the percent and the tint all the way back.
    Drag({100, 100}, {100, 100});
    EXPECT_EQ(slide->ForcePercent(), 0.0f);
    EXPECT_EQ(scale->color, kStart);
}

TEST_F(SlideHammerTest, FirstReleaseAnywhereHidesImageAndSwitchesOff) {
    Drag({540, 960}, {540, 1110});
    ASSERT_TRUE(scale->gameObject().ActiveSelf());
    // A tap far from the control still counts.
    w.Tap(1, {50, 50});
    EXPECT_FALSE(slide->Enabled());
    EXPECT_FALSE(scale->gameObject().ActiveSelf());

    const size_t before = raised.size();
    // The handler is called although the component is disabled, so it has to ignore the drag
    // itself. This one is 300 px long and would have filled the image to 1; the 0.5 checked below
    // is left from the first drag of 150 px.
    Drag({540, 960}, {540, 1260});
    EXPECT_EQ(raised.size(), before);
    EXPECT_FALSE(scale->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(scale->fillAmount, 0.5f);
}

TEST_F(SlideHammerTest, HoldingDoesNotSwitchOffUntilRelease) {
    w.Press();
    // Several held frames pass first, so neither the press nor elapsed time may switch the control
    // off.
    w.Tick(5);
    Drag({540, 960}, {540, 1010});
    EXPECT_TRUE(slide->Enabled());
    w.Release();
    w.Tick();
    EXPECT_FALSE(slide->Enabled());
}

TEST(SlideHammerOnCanvas, DragThatBeginsOnTheElementIsReceivedThroughTheUi) {
    World w;
    w.engine.Add<UiModule>();
    SlideHammer* slide = nullptr;
    Image* scale = nullptr;
    w.Build([&] {
        GameObject* canvas = w.CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        scale = w.CreateUI("ForceScale", canvas)->AddComponent<Image>();
        // Keeps the fill image from taking the pointer in place of Area.
        scale->raycastTarget = false;
        GameObject* area = w.CreateUI("Area", canvas);  // 100 x 100 at the screen's centre
        area->transform().SetPosition({540, 960, 0});
        area->AddComponent<Image>();
        slide = area->AddComponent<SlideHammer>();
        SetField(*slide, "_forceScale", Handle<Image>(scale));
        SetField(*slide, "_maxDistance", 300.0f);
    });
    std::vector<float> raised;
    slide->OnHammerSlideEvent.Add([&](float p) { raised.push_back(p); });
    w.Press({540, 960});
    w.Tick();
    // 150 px below the press, while Area reaches only 50 px from its centre: the drag keeps going
    // to the element it began on after the pointer has left it.
    w.Move({540, 1110});
    w.Tick();
    EXPECT_FLOAT_EQ(slide->ForcePercent(), 0.5f);
    EXPECT_FLOAT_EQ(scale->fillAmount, 0.5f);
    ASSERT_FALSE(raised.empty());
    w.Release({540, 1110});
    w.Tick();
    EXPECT_FALSE(slide->Enabled());
    EXPECT_FALSE(scale->gameObject().ActiveSelf());
}

TEST(SlideHammerValidation, MaxDistanceMustBePositive) {
    World w;
    SlideHammer* slide = nullptr;
    w.Build([&] { slide = w.CreateUI("Slide")->AddComponent<SlideHammer>(); });
    // Zero is the boundary case, and the percent is a share of this distance. _forceScale stays
    // unset here, and the single problem expected below means that this is not reported.
    SetField(*slide, "_maxDistance", 0.0f);
    Validation check;
    data::CheckComponent(*slide, check);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].field, "_maxDistance");
}

}  // namespace
