#include "engine/ui/UiModule.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "support/World.h"

namespace {

using engine::Vec2;
using platform_test::MakeCanvas;
using platform_test::MakeElement;

// Records the drag events of the element it sits on.
class DragProbe : public engine::Component, public engine::DragHandler {
    ENGINE_COMPONENT(DragProbe)
public:
    struct Call {
        std::string what;
        engine::PointerEventData data;
    };
    std::vector<Call> calls;
    std::vector<std::string>* outside = nullptr;  // a copy of the kinds that outlives the probe
    void OnBeginDrag(const engine::PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const engine::PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const engine::PointerEventData& d) override { Note("end", d); }

private:
    void Note(const char* what, const engine::PointerEventData& d) {
        calls.push_back({what, d});
        if (outside)
            outside->push_back(what);
    }
};

// A canvas with a toggle at (300, 300) whose image catches the pointer, a button at (700, 300)
// with a label child, a draggable pad at (540, 1200), a backdrop at (540, 700) that blocks the
// presses it catches and a plain image at (900, 1000) that only catches them.
class UiEvents : public ::testing::Test {
protected:
    testing_support::World w;
    engine::UiModule& ui = w.engine.Add<engine::UiModule>();
    engine::GameObject* canvas = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* label = nullptr;
    DragProbe* pad = nullptr;
    std::vector<bool> toggleValues;
    int clicks = 0;

    void SetUp() override {
        w.Build([&] {
            canvas = MakeCanvas(w.scene());
            engine::GameObject* t = MakeElement(*canvas, "Toggle", {300, 300}, {100, 100});
            t->AddComponent<engine::Image>();
            toggle = t->AddComponent<engine::Toggle>();
            engine::GameObject* b = MakeElement(*canvas, "Button", {700, 300}, {200, 100});
            b->AddComponent<engine::Image>();
            button = b->AddComponent<engine::Button>();
            label = MakeElement(*b, "Label", {100, 50}, {80, 40});
            label->AddComponent<engine::Image>();
            engine::GameObject* p = MakeElement(*canvas, "Pad", {540, 1200}, {400, 400});
            p->AddComponent<engine::Image>();
            pad = p->AddComponent<DragProbe>();
            MakeElement(*canvas, "Backdrop", {540, 700}, {300, 200})
                ->AddComponent<engine::Image>()
                ->blocksPresses = true;
            MakeElement(*canvas, "Plain", {900, 1000}, {100, 100})->AddComponent<engine::Image>();
        });
        toggle->onValueChanged.AddListener([this](bool on) { toggleValues.push_back(on); });
        button->onClick.AddListener([this] { ++clicks; });
        w.Tick();
    }
    void Click(Vec2 down, Vec2 up) {
        w.Press(down);
        w.Tick();
        w.Release(up);
        w.Tick();
    }
};

TEST_F(UiEvents, ClickingAToggleFlipsItAndReportsTheNewState) {
    ASSERT_TRUE(toggle->IsOn());
    Click({300, 300}, {320, 280});
    EXPECT_FALSE(toggle->IsOn());
    Click({300, 300}, {300, 300});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggleValues, (std::vector<bool>{false, true}));
}

TEST_F(UiEvents, AButtonClickRunsOnClickAlsoThroughAChildElement) {
    Click({610, 260}, {610, 260});
    EXPECT_EQ(clicks, 1);
    // The label is a child drawn over the button: a press on it belongs to the button.
    Click({700, 300}, {700, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, OnlyAPressAndReleaseOverTheSameElementClick) {
    struct Case {
        const char* name;
        Vec2 down, up;
    };
    const Case cases[] = {
        {"released outside", {700, 300}, {700, 600}},
        {"pressed outside", {700, 600}, {700, 300}},
        {"pressed on the toggle, released on the button", {300, 300}, {700, 300}},
    };
    for (const Case& c : cases) {
        Click(c.down, c.up);
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_TRUE(toggleValues.empty()) << c.name;
    }
}

TEST_F(UiEvents, InactiveDisabledOrCoveredElementsDoNotClick) {
    button->SetEnabled(false);
    Click({700, 300}, {700, 300});
    EXPECT_EQ(clicks, 0) << "disabled button";
    button->SetEnabled(true);

    button->gameObject().SetActive(false);
    Click({700, 300}, {700, 300});
    EXPECT_EQ(clicks, 0) << "inactive button";
    button->gameObject().SetActive(true);

    // A later sibling is drawn on top and takes the press, unless it lets the pointer through.
    engine::GameObject* cover = MakeElement(*canvas, "Cover", {700, 300}, {300, 200});
    auto* coverImage = cover->AddComponent<engine::Image>();
    Click({700, 300}, {700, 300});
    EXPECT_EQ(clicks, 0) << "covered button";
    coverImage->raycastTarget = false;
    Click({700, 300}, {700, 300});
    EXPECT_EQ(clicks, 1) << "cover that ignores the pointer";
}

TEST_F(UiEvents, ADragDeliversPressAndCurrentPositions) {
    w.Press({500, 1100});
    w.Tick();
    w.Move({560, 1150});
    w.Tick();
    w.Move({900, 1500});  // leaving the element keeps the drag going
    w.Tick();
    w.Release({910, 1510});
    w.Tick();

    ASSERT_EQ(pad->calls.size(), 4u);
    const char* kinds[] = {"begin", "drag", "drag", "end"};
    const Vec2 at[] = {{500, 1100}, {560, 1150}, {900, 1500}, {910, 1510}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pad->calls[i].what, kinds[i]) << i;
        EXPECT_EQ(pad->calls[i].data.pressPosition, Vec2(500, 1100)) << i;
        EXPECT_EQ(pad->calls[i].data.position, at[i]) << i;
    }
    // Moves without a press on the pad are not drags.
    w.Move({540, 1200});
    w.Tick();
    EXPECT_EQ(pad->calls.size(), 4u);
}

// Destroyed mid-drag, the pad hears no more of that drag, neither its moves nor its end; a pad
// made in its place at the same spot is not handed the old drag either.
TEST_F(UiEvents, ADragHandlerDestroyedMidDragGetsNothingMore) {
    std::vector<std::string> heard, heardByNew;
    pad->outside = &heard;
    w.Press({540, 1200});
    w.Tick();
    w.Move({560, 1220});
    w.Tick();
    ASSERT_EQ(heard, (std::vector<std::string>{"begin", "drag"}));
    w.scene().Destroy(&pad->gameObject());
    w.Move({580, 1240});
    w.Tick();
    DragProbe* replacement = nullptr;
    w.Build([&] {
        engine::GameObject* p = MakeElement(*canvas, "Pad2", {540, 1200}, {400, 400});
        p->AddComponent<engine::Image>();
        replacement = p->AddComponent<DragProbe>();
    });
    replacement->outside = &heardByNew;
    w.Move({600, 1250});
    w.Tick();
    w.Release({600, 1250});
    w.Tick(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_TRUE(heardByNew.empty());
    // The next press on the new pad is its own drag.
    w.Press({540, 1200});
    w.Tick();
    EXPECT_EQ(heardByNew, (std::vector<std::string>{"begin"}));
}

// A press that begins on a button, a toggle or a graphic that blocks presses is the user
// interface's: game code sees neither the press nor its release, wherever the release happens,
// while the raw pointer still reports it. Presses that begin elsewhere (the drag pad and a
// plain image included) reach the game.
TEST_F(UiEvents, APressThatBeginsOnAClickableIsHiddenFromTheGame) {
    struct Case {
        const char* what;
        Vec2 down, up;
        bool claimed;
    };
    const Case cases[] = {
        {"toggle", {300, 300}, {300, 300}, true},
        {"button's label", {700, 300}, {700, 300}, true},
        {"toggle, released elsewhere", {300, 300}, {900, 1700}, true},
        {"backdrop", {540, 700}, {540, 700}, true},
        {"backdrop, released on the drag pad", {540, 700}, {540, 1200}, true},
        {"plain image", {900, 1000}, {900, 1000}, false},
        {"drag pad", {540, 1200}, {560, 1250}, false},
        {"empty screen", {900, 1700}, {900, 1700}, false},
        {"empty screen, released on the toggle", {900, 1700}, {300, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Press(c.down);
        w.Tick();
        EXPECT_TRUE(w.engine.input().Down());
        EXPECT_EQ(engine::Input::PointerDown(), !c.claimed);
        w.Tick();
        EXPECT_EQ(engine::Input::PointerHeld(), !c.claimed);
        w.Release(c.up);
        w.Tick();
        EXPECT_TRUE(w.engine.input().Up());
        EXPECT_EQ(engine::Input::PointerUp(), !c.claimed);
        w.Tick();
    }
    // Clicks still happen for the presses that began and ended on their element.
    EXPECT_EQ(toggleValues.size(), 1u);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
