#include "engine/ui/CanvasOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/World.h"

namespace {

using platform_test::MakeCanvas;
using platform_test::MakeElement;

std::vector<std::string> Names(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (const engine::Graphic* g : engine::GraphicsInDrawOrder(scene))
        out.push_back(g->gameObject().name);
    return out;
}

// Two canvases created out of sort order, each with a parent and a child graphic, plus an
// object whose non-graphic component must not be taken for one.
class CanvasWalk : public ::testing::Test {
protected:
    testing_support::World w;
    engine::Image* topChild = nullptr;
    engine::Image* lowParent = nullptr;
    engine::GameObject* lowChild = nullptr;

    void SetUp() override {
        w.Build([&] {
            engine::GameObject* top = MakeCanvas(w.scene(), 5);
            engine::GameObject* a = MakeElement(*top, "TopParent", {100, 100}, {10, 10});
            a->AddComponent<engine::Image>();
            topChild = MakeElement(*a, "TopChild", {5, 5}, {4, 4})->AddComponent<engine::Image>();
            engine::GameObject* low = MakeCanvas(w.scene(), 1);
            engine::GameObject* b = MakeElement(*low, "LowParent", {200, 200}, {10, 10});
            lowParent = b->AddComponent<engine::Image>();
            lowChild = MakeElement(*b, "LowChild", {5, 5}, {4, 4});
            lowChild->AddComponent<engine::Image>();
            MakeElement(*low, "Bare", {300, 300}, {10, 10});
        });
        w.Tick();
    }
};

TEST_F(CanvasWalk, GraphicsComeByCanvasOrderThenParentsBeforeChildren) {
    EXPECT_EQ(Names(w.scene()),
              (std::vector<std::string>{"LowParent", "LowChild", "TopParent", "TopChild"}));
}

// The walk reads each object's components directly each frame, so it must itself leave out
// what GetComponents would: a graphic removed this frame (still held until the frame ends),
// a disabled one, and everything under an inactive object.
TEST_F(CanvasWalk, RemovedDisabledAndInactiveGraphicsAreLeftOut) {
    topChild->gameObject().RemoveComponent(*topChild);
    lowParent->SetEnabled(false);
    EXPECT_EQ(Names(w.scene()), (std::vector<std::string>{"LowChild", "TopParent"}));
    lowParent->SetEnabled(true);
    lowParent->gameObject().SetActive(false);
    EXPECT_EQ(Names(w.scene()), (std::vector<std::string>{"TopParent"}));
    w.Tick();
    EXPECT_EQ(Names(w.scene()), (std::vector<std::string>{"TopParent"}));
}

// The drawing keeps one walk from frame to frame: what it held last frame must not leak into
// this one, and canvases of equal sortOrder keep their creation order.
TEST_F(CanvasWalk, AWalkKeptBetweenFramesFollowsTheScene) {
    engine::CanvasWalk kept;
    const auto walked = [&] {
        engine::GraphicsInDrawOrder(w.scene(), kept);
        std::vector<std::string> out;
        for (const engine::Graphic* g : kept.graphics)
            out.push_back(g->gameObject().name);
        return out;
    };
    EXPECT_EQ(walked(), Names(w.scene()));
    engine::Canvas* low =
        lowParent->transform().Parent()->gameObject().GetComponent<engine::Canvas>();
    engine::Canvas* top =
        topChild->transform().Parent()->Parent()->gameObject().GetComponent<engine::Canvas>();
    top->sortOrder = low->sortOrder;  // a tie: the first made goes first
    EXPECT_EQ(walked(),
              (std::vector<std::string>{"TopParent", "TopChild", "LowParent", "LowChild"}));
    top->sortOrder = low->sortOrder + 1;
    EXPECT_EQ(walked(),
              (std::vector<std::string>{"LowParent", "LowChild", "TopParent", "TopChild"}));
    low->SetEnabled(false);
    EXPECT_EQ(walked(), (std::vector<std::string>{"TopParent", "TopChild"}));
    top->gameObject().SetActive(false);
    EXPECT_TRUE(walked().empty());
}

}  // namespace
