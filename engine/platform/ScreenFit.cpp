#include "engine/platform/ScreenFit.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"

namespace engine {

namespace {

struct Limits {
    float maxHeight = Screen::kDesignHeight;
    float minTouchSize = 0;
};

Limits CanvasLimits(const Scene& scene) {
    Limits limits;
    for (Component* c : scene.OfType<Canvas>()) {
        const auto* canvas = static_cast<const Canvas*>(c);
        limits.maxHeight = std::max(limits.maxHeight, canvas->maxHeight);
        limits.minTouchSize = std::max(limits.minTouchSize, canvas->minTouchSize);
    }
    return limits;
}

// The safe area in logical pixels: each inset less the part of it the bars already cover, and
// never more than 40% of the screen (a bogus inset must not squeeze the game away).
Rect SafeRect(const SafeInsets& in, glm::ivec2 drawable, glm::ivec2 window, float height) {
    const render::Letterbox box = render::ComputeLetterbox(drawable, height);
    if (box.scale <= 0 || window.x <= 0 || window.y <= 0)
        return {0, 0, Screen::Width(), height};
    const float toDrawableX = static_cast<float>(drawable.x) / window.x;
    const float toDrawableY = static_cast<float>(drawable.y) / window.y;
    auto logical = [&](float inset, float toDrawable, int bar, float side) {
        return std::clamp((inset * toDrawable - bar) / box.scale, 0.0f, side * 0.4f);
    };
    const float left = logical(in.left, toDrawableX, box.x, Screen::Width());
    const float right = logical(in.right, toDrawableX, box.x, Screen::Width());
    const float top = logical(in.top, toDrawableY, box.y, height);
    const float bottom = logical(in.bottom, toDrawableY, box.y, height);
    return {left, bottom, Screen::Width() - left - right, height - top - bottom};
}

// Stretches `rt` over the safe area of a parent that is the whole screen; returns the anchored
// position that puts it there.
Vec2 StretchOverSafeArea(RectTransform& rt, Rect safe, float height) {
    const float left = safe.x, bottom = safe.y;
    const float right = Screen::Width() - safe.x - safe.width;
    const float top = height - safe.y - safe.height;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-(left + right), -(bottom + top)};
    return {left - rt.pivot.x * (left + right), bottom - rt.pivot.y * (bottom + top)};
}

struct Placed {
    RectTransform* rt;
    Vec2 anchored;
};

void Remember(Scene& scene, std::vector<Placed>& out) {
    for (const auto& object : scene.Objects())
        if (auto* rt = dynamic_cast<RectTransform*>(&object->transform()))
            out.push_back({rt, rt->AnchoredPosition()});
}

}  // namespace

void ScreenFit::Relayout(Engine& engine, float height, Rect safeArea, float logicalPerWindowPixel,
                         float minTouchSize) {
    std::vector<Placed> placed;
    Remember(engine.scene(), placed);
    Remember(engine.templates(), placed);
    Screen::Set(height, safeArea, logicalPerWindowPixel, minTouchSize);
    for (Placed& p : placed)
        if (p.rt->gameObject().GetComponent<SafeArea>())
            p.anchored = StretchOverSafeArea(*p.rt, safeArea, height);
    // Sizes follow from the anchors alone, so the order of these does not matter.
    for (const Placed& p : placed)
        p.rt->SetAnchoredPosition(p.anchored);
}

bool ScreenFit::Fit(Engine& engine, glm::ivec2 drawableSize, glm::ivec2 windowSize) {
    const Limits limits = CanvasLimits(engine.scene());
    // The screen's shape is the window's: the drawable's size follows the page's drawing
    // resolution, rounded to whole pixels, and its rounding must not move the layout.
    const bool hasWindow = windowSize.x > 0 && windowSize.y > 0;
    const float height =
        render::FitLogicalHeight(hasWindow ? windowSize : drawableSize, limits.maxHeight);
    const Rect safe = SafeRect(_insets, drawableSize, windowSize, height);
    const render::Letterbox box = render::ComputeLetterbox(drawableSize, height);
    const float perWindowPixel = box.scale > 0 && windowSize.x > 0
                                     ? static_cast<float>(drawableSize.x) / windowSize.x / box.scale
                                     : 0.0f;
    const float minTouch = limits.minTouchSize * perWindowPixel;
    if (height == Screen::Height() && safe == Screen::SafeArea()) {
        Screen::Set(height, safe, perWindowPixel, minTouch);
        return false;
    }
    Relayout(engine, height, safe, perWindowPixel, minTouch);
    return true;
}

}  // namespace engine
