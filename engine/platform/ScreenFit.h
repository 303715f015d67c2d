#pragma once
// Fits the logical screen (engine/core/Screen.h) to the window once per frame, before the
// frame's pointer events are read: a window taller than 9:16 grows the screen up to the height
// the scene's canvases allow, the platform's safe-area insets become Screen::SafeArea, and the
// touch targets' least size is worked out in logical pixels. When any of that changed, every
// rect transform of the scene (and of its templates) is laid out again at the anchored position
// it had, so what hangs from the top or the bottom follows that edge, and each SafeArea element
// is stretched over the safe area.
#include <glm/vec2.hpp>

#include "engine/core/RectTransform.h"

namespace engine {

class Engine;

// Insets in window pixels (CSS pixels in a browser) that the platform reports.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SafeInsets&) const = default;
};

class ScreenFit {
public:
    // What the platform says covers the window's edges (a browser's env(safe-area-inset-*)).
    static void SetSafeInsets(SafeInsets insets) { _insets = insets; }
    static SafeInsets Insets() { return _insets; }

    // True when the screen changed (and the scene was laid out again).
    static bool Fit(Engine& engine, glm::ivec2 drawableSize, glm::ivec2 windowSize);

    // Puts the screen's new shape in place and lays the engine's scene and templates out again
    // for it, every element at its anchored position. Fit calls it; so can a test.
    static void Relayout(Engine& engine, float height, Rect safeArea, float logicalPerWindowPixel,
                         float minTouchSize);

private:
    static inline SafeInsets _insets{};
};

}  // namespace engine
