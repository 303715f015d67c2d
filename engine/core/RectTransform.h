#pragma once
// Placement of a user-interface element on the screen-space canvas, in logical screen pixels
// (1080 x 1920, origin bottom-left). Anchors pick a sub-rectangle of the parent's rectangle;
// the pivot is the point of the element that its position refers to. A rect transform whose
// parent is not a rect transform has the whole screen as its parent rectangle.
//
// Its world position is the pivot's point in screen pixels, so a point from the camera's
// world-to-screen conversion can be assigned to it directly.
#include "engine/core/Transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

inline constexpr float kScreenWidth = 1080;
inline constexpr float kScreenHeight = 1920;

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    bool IsRect() const override { return true; }

    // Position of the pivot relative to the anchor reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The element's rectangle in its own local space (pivot at the origin), unscaled.
    Rect LocalRect() const;
    // The rectangle in screen pixels, including the scale of the chain (rotation ignored).
    Rect ScreenRect() const;
    Vec2 Size() const;
    // The same for a parent rectangle already at hand (ParentRect() walks up the chain), so a
    // pass over a whole hierarchy, parents first, stays linear.
    void SetAnchoredPositionWithin(Vec2 p, Rect parentRect);
    Rect LocalRectWithin(Rect parentRect) const;

private:
    Rect ParentRect() const;                      // in the parent's local space
    Vec2 AnchorReference(Rect parentRect) const;  // in the parent's local space
    Vec2 SizeWithin(Rect parentRect) const;
};

}  // namespace engine
