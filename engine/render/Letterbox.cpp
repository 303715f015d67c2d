#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine::render {

namespace {
// The widest bar rounding alone makes: a drawable pixel lost across the width is up to 2.4
// across the height of the tallest screen (2560 x 1080), plus the height's own pixel.
constexpr int kRoundingBar = 3;
}  // namespace

float FitLogicalHeight(glm::ivec2 drawableSize, float maxHeight) {
    if (drawableSize.x <= 0 || drawableSize.y <= 0)
        return LogicalHeight;
    const float filling = LogicalWidth * static_cast<float>(drawableSize.y) / drawableSize.x;
    // Whole pixels, so a window a pixel off 9:16 neither grows the screen nor makes it fractional.
    return std::clamp(std::floor(filling), LogicalHeight, std::max(LogicalHeight, maxHeight));
}

Letterbox ComputeLetterbox(glm::ivec2 drawableSize) {
    return ComputeLetterbox(drawableSize, Screen::Height());
}

Letterbox ComputeLetterbox(glm::ivec2 drawableSize, float logicalHeight) {
    Letterbox box;
    if (drawableSize.x <= 0 || drawableSize.y <= 0 || logicalHeight <= 0) {
        return box;
    }
    box.scale = std::min(drawableSize.x / LogicalWidth, drawableSize.y / logicalHeight);
    box.width =
        std::clamp(static_cast<int>(std::lround(LogicalWidth * box.scale)), 1, drawableSize.x);
    box.height =
        std::clamp(static_cast<int>(std::lround(logicalHeight * box.scale)), 1, drawableSize.y);
    // The screen's shape comes from the window, whose drawable is a whole number of pixels at
    // whatever ratio the page draws: a bar that thin is rounding, and would show as a black line
    // at the edge. The box takes it in (the picture stretches by a fraction of a
    // percent).
    if (drawableSize.x - box.width <= kRoundingBar)
        box.width = drawableSize.x;
    if (drawableSize.y - box.height <= kRoundingBar)
        box.height = drawableSize.y;
    box.x = (drawableSize.x - box.width) / 2;
    box.y = (drawableSize.y - box.height) / 2;
    return box;
}

glm::vec2 DrawableToLogical(glm::vec2 drawablePixel, glm::ivec2 drawableSize) {
    return DrawableToLogical(drawablePixel, drawableSize, Screen::Height());
}

glm::vec2 DrawableToLogical(glm::vec2 drawablePixel, glm::ivec2 drawableSize, float logicalHeight) {
    const Letterbox box = ComputeLetterbox(drawableSize, logicalHeight);
    if (box.scale <= 0.0f) {
        return {0.0f, 0.0f};
    }
    // Flip to a bottom-left origin first so the bar offset applies the same way on both axes.
    const glm::vec2 fromBottomLeft{drawablePixel.x, drawableSize.y - drawablePixel.y};
    const glm::vec2 inBox = fromBottomLeft - glm::vec2(box.x, box.y);
    return {inBox.x * LogicalWidth / box.width, inBox.y * logicalHeight / box.height};
}

glm::vec2 WindowToLogical(glm::vec2 windowPixel, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return {0.0f, 0.0f};
    }
    const glm::vec2 toDrawable = glm::vec2(drawableSize) / glm::vec2(windowSize);
    return DrawableToLogical(windowPixel * toDrawable, drawableSize);
}

}  // namespace engine::render
