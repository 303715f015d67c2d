/*
 * Widens the camera's vertical angle on taller screens and stores the screen values as one set.
 */
#include "engine/core/Screen.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float Screen::VerticalFov(float designFovDeg) {
    if (_height == kDesignHeight)
        return designFovDeg;
    // Height scales the tangent, not the angle: 60 degrees at height 2400 gives 0.577 * 1.25 =
    // 0.722, about 71.6 degrees.
    const float half = std::tan(designFovDeg * 0.5f * Mathf::Deg2Rad) * (_height / kDesignHeight);
    return 2.0f * std::atan(half) * Mathf::Rad2Deg;
}

void Screen::Set(float height, Rect safeArea, float logicalPerWindowPixel, float minTouchSize) {
    _height = height;
    _safeArea = safeArea;
    _logicalPerWindowPixel = logicalPerWindowPixel;
    _minTouchSize = minTouchSize;
}

}  // namespace engine
