#pragma once
// The logical screen the canvases and the camera are laid out on: 1080 logical pixels wide,
// origin bottom-left, y up, and 1920 high unless a taller window asked for more (see
// engine/platform/ScreenFit.h): on a phone taller than 9:16 the screen grows to fill it, so
// anchors at the top and bottom follow the glass and the camera shows more of the world above
// and below instead of black bars. Process-wide, as there is one window: a run without one
// keeps the 1080 x 1920 screen all along.
#include "engine/core/RectTransform.h"

namespace engine {

class Screen {
public:
    static constexpr float kDesignHeight = kScreenHeight;

    static float Width() { return kScreenWidth; }
    static float Height() { return _height; }
    // The part of the screen no notch, rounded corner or system bar covers, in logical pixels.
    static Rect SafeArea() { return _safeArea; }
    // Logical pixels per window pixel (a CSS pixel in a browser, a point on a desktop); 0 while
    // no window says.
    static float LogicalPerWindowPixel() { return _logicalPerWindowPixel; }
    // The smallest side of a control's touch target, in logical pixels (0: as drawn).
    static float MinTouchSize() { return _minTouchSize; }

    // The camera's vertical field of view for this screen, from the one it was set for on the
    // 1920-high screen: the width it shows stays, the height grows with the screen.
    static float VerticalFov(float designFovDeg);

    // Set by ScreenFit only (and tests, which put back the defaults with Reset).
    static void Set(float height, Rect safeArea, float logicalPerWindowPixel, float minTouchSize);
    static void Reset() { Set(kDesignHeight, {0, 0, kScreenWidth, kDesignHeight}, 0, 0); }

private:
    static inline float _height = kDesignHeight;
    static inline Rect _safeArea{0, 0, kScreenWidth, kDesignHeight};
    static inline float _logicalPerWindowPixel = 0;
    static inline float _minTouchSize = 0;
};

}  // namespace engine
