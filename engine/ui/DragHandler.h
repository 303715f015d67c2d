#pragma once
// Implemented by components that want the drag events of the element they sit on: a press on
// the element begins a drag, every move while held is a drag, the release ends it.
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vec2 pressPosition;  // where the press began, screen pixels
    Vec2 position;       // where the pointer is now
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
