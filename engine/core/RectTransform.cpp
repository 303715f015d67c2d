/*
 * Resolves anchors, pivot and size delta against the parent's rectangle, which is worked out anew
 * up the chain on each call. Only the local position is stored: when anchors, pivot or parent size
 * change, it stays put and the anchored position read back shifts instead.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/Screen.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    // LocalRect asks for its own parent's rectangle in turn; the recursion ends at the first
    // parent that is not a rect transform.
    if (auto* p = dynamic_cast<const RectTransform*>(Parent()))
        return p->LocalRect();
    // Top-level elements sit on the screen (Screen.h); the parent's origin is its bottom-left.
    return {0, 0, Screen::Width(), Screen::Height()};
}

Vec2 RectTransform::AnchorReference(Rect p) const {
    Vec2 amin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 amax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // Parent x -100, width 200, anchors 0.25 to 0.75: the span is -50 to 50, and pivot 0.5 picks
    // 0.
    return {amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
}

Vec2 RectTransform::AnchoredPosition() const {
    Vec2 ref = AnchorReference(ParentRect());
    return {_localPosition.x - ref.x, _localPosition.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    SetAnchoredPositionWithin(p, ParentRect());
}

void RectTransform::SetAnchoredPositionWithin(Vec2 p, Rect parentRect) {
    Vec2 ref = AnchorReference(parentRect);
    SetLocalPosition({ref.x + p.x, ref.y + p.y, _localPosition.z});
}

Vec2 RectTransform::Size() const {
    return SizeWithin(ParentRect());
}

Vec2 RectTransform::SizeWithin(Rect p) const {
    // Equal anchors leave sizeDelta as the size; anchors 0 to 1 on a 200 wide parent with
    // sizeDelta -20 give 180.
    return {(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    return LocalRectWithin(ParentRect());
}

Rect RectTransform::LocalRectWithin(Rect parentRect) const {
    Vec2 s = SizeWithin(parentRect);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::ScreenRect() const {
    Vec2 s = Size();
    Vec3 scale = LossyScale();
    Vec3 p = Position();
    // Scaled before the pivot offset: size 100, scale 2, pivot 0.5 at x 540 gives left edge 440,
    // width 200.
    float w = s.x * scale.x, h = s.y * scale.y;
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

}  // namespace engine
