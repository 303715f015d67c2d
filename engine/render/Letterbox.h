#pragma once

#include <glm/vec2.hpp>

// The game is laid out on a fixed portrait screen of 1080 x 1920 logical pixels, origin at the
// bottom-left corner, y up. Whatever the window's shape, that screen is scaled uniformly to fit
// and centred; the bars left over stay black. Every pointer position and every 2D draw call is in
// these logical pixels, so UI layout never depends on the device.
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

Letterbox ComputeLetterbox(glm::ivec2 drawableSize);

// A point in drawable pixels with the top-left origin SDL uses to logical pixels. Points in the
// bars map outside 0..1080 x 0..1920 and are not clamped, so a drag that leaves the screen keeps
// moving smoothly.
glm::vec2 DrawableToLogical(glm::vec2 drawablePixel, glm::ivec2 drawableSize);

// Same, for mouse positions, which SDL reports in window coordinates; these differ from drawable
// pixels on high-DPI screens.
glm::vec2 WindowToLogical(glm::vec2 windowPixel, glm::ivec2 windowSize, glm::ivec2 drawableSize);

}  // namespace engine::render
