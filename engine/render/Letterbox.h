#pragma once

#include <glm/vec2.hpp>

// The game is laid out on a portrait screen 1080 logical pixels wide and 1920 high, or higher on
// a window taller than 9:16 (engine/core/Screen.h), origin at the bottom-left corner, y up.
// Whatever the window's shape, that screen is scaled uniformly to fit and centred; the bars left
// over stay black. Every pointer position and every 2D draw call is in these logical pixels, so
// UI layout never depends on the device. Each call takes the logical screen's height, the
// current screen's unless given.
namespace engine::render {

inline constexpr float LogicalWidth = 1080.0f;
inline constexpr float LogicalHeight = 1920.0f;

// The part of the drawable the logical screen covers, in drawable pixels with GL's bottom-left
// origin, ready for glViewport.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 0.0f;  // drawable pixels per logical pixel
};

// The logical height for a drawable: the height that fills it at 1080 wide, from 1920 up to
// `maxHeight` (a drawable wider than 9:16 keeps 1920 and gets bars at the sides).
float FitLogicalHeight(glm::ivec2 drawableSize, float maxHeight);

Letterbox ComputeLetterbox(glm::ivec2 drawableSize, float logicalHeight);
Letterbox ComputeLetterbox(glm::ivec2 drawableSize);

// A point in drawable pixels with the top-left origin SDL uses to logical pixels. Points in the
// bars map outside the logical screen and are not clamped, so a drag that leaves the screen keeps
// moving smoothly.
glm::vec2 DrawableToLogical(glm::vec2 drawablePixel, glm::ivec2 drawableSize, float logicalHeight);
glm::vec2 DrawableToLogical(glm::vec2 drawablePixel, glm::ivec2 drawableSize);

// Same, for mouse positions, which SDL reports in window coordinates; these differ from drawable
// pixels on high-DPI screens.
glm::vec2 WindowToLogical(glm::vec2 windowPixel, glm::ivec2 windowSize, glm::ivec2 drawableSize);

}  // namespace engine::render
