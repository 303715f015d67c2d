/*
 * Checks how the 1080 x 1920 logical screen is fitted into a drawable, and how window positions
 * map back through that fit. Expected values are worked out by hand for exact, wide, tall and
 * empty sizes.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render {
namespace {

struct BoxCase {
    const char* name;
    glm::ivec2 drawable;
    Letterbox expected;
};

TEST(Letterbox, FitsThePortraitScreenAndCentresIt) {
    // For 1920 x 1080 the height limits the scale to 0.5625; the width 607.5 rounds to 608 and
    // leaves 656 on each side. At 541 x 963 the fitted height is about 962, and the one spare row
    // joins the box.
    const BoxCase cases[] = {
        {"exact", {1080, 1920}, {0, 0, 1080, 1920, 1.0f}},
        {"half", {540, 960}, {0, 0, 540, 960, 0.5f}},
        {"landscape bars left and right", {1920, 1080}, {656, 0, 608, 1080, 0.5625f}},
        {"tall phone bars top and bottom", {1080, 2400}, {0, 240, 1080, 1920, 1.0f}},
        {"a bar of rounding is taken in", {541, 963}, {0, 0, 541, 963, 541 / 1080.0f}},
        {"a bar of four pixels stays", {540, 964}, {0, 2, 540, 960, 0.5f}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = ComputeLetterbox(c.drawable);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    }
}

TEST(Letterbox, EmptyDrawableGivesNoViewportAndNoNonsense) {
    const Letterbox box = ComputeLetterbox({0, 0});
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    // A zero window size and scale are both possible divisors here, so the result must at least
    // not be NaN.
    const glm::vec2 p = WindowToLogical({10, 10}, {0, 0}, {0, 0});
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

struct MapCase {
    const char* name;
    glm::vec2 window;  // SDL window coordinates, top-left origin
    glm::ivec2 windowSize;
    glm::ivec2 drawable;
    glm::vec2 logical;
};

TEST(Letterbox, MapsWindowPixelsToLogicalPixelsFromTheBottomLeft) {
    // The high-DPI centre (270, 480) doubles to (540, 960) in the drawable, where the scale is 1.
    // Positions on the bars are not clamped: the tall phone's bottom edge is 240 pixels below the
    // box, hence y = -240.
    const MapCase cases[] = {
        {"bottom-left corner", {0, 960}, {540, 960}, {540, 960}, {0, 0}},
        {"top-right corner", {540, 0}, {540, 960}, {540, 960}, {1080, 1920}},
        {"centre", {270, 480}, {540, 960}, {540, 960}, {540, 960}},
        {"high-DPI window at half the drawable", {270, 480}, {540, 960}, {1080, 1920}, {540, 960}},
        {"high-DPI corner", {0, 960}, {540, 960}, {1080, 1920}, {0, 0}},
        {"landscape box corner", {656, 1080}, {1920, 1080}, {1920, 1080}, {0, 0}},
        {"landscape box far corner", {1264, 0}, {1920, 1080}, {1920, 1080}, {1080, 1920}},
        {"landscape left bar maps left of the screen",
         {328, 540},
         {1920, 1080},
         {1920, 1080},
         {-582.6f, 960}},
        {"tall phone bottom bar maps below the screen",
         {540, 2400},
         {1080, 2400},
         {1080, 2400},
         {540, -240}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 p = WindowToLogical(c.window, c.windowSize, c.drawable);
        // One logical pixel of slack absorbs the rounding of the box to whole pixels.
        EXPECT_NEAR(p.x, c.logical.x, 1.0f);
        EXPECT_NEAR(p.y, c.logical.y, 1.0f);
    }
}

}  // namespace
}  // namespace engine::render
