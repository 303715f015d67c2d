#pragma once
// Root of a screen-space canvas: its rect-transform children are drawn over the world, in
// hierarchy order (later siblings on top). The screen's fitting reads the scene's canvases: how
// tall the logical screen may grow on a tall window, and how small a control's touch target may
// be (see engine/platform/ScreenFit.h).
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortOrder = 0;  // canvases drawn in this order
    // Logical pixels the screen may grow to on a window taller than 9:16, 1920 to 4800 (1920:
    // never; such a window gets bars).
    float maxHeight = 1920;
    // Window pixels (CSS pixels in a browser) a button's or toggle's touch target spans at
    // least, however small it is drawn.
    float minTouchSize = 0;
    void Describe(FieldVisitor& v) override {
        v("sortOrder", sortOrder, Range(-32768, 32767, "a drawing order"));
        v("maxHeight", maxHeight, Range(1920, 4800, "logical pixels"));
        v("minTouchSize", minTouchSize, Range(0, 200, "window pixels"));
    }
};

}  // namespace engine
