/*
 * Turns the frame's pointer events into clicks and drags on user-interface components. A press
 * finds the topmost raycast target under the pointer and remembers the nearest clickable and the
 * nearest drag receiver from there up, which may sit on different objects. Moves go to the drag
 * receiver wherever the pointer is, and a lift clicks only over the same clickable that was
 * pressed. The two remembered targets carry the gesture from event to event; each press, lift and
 * cancel clears them.
 */
#include "engine/platform/UiModule.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/CanvasOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// A button wins over a toggle on the same object. One that is disabled or inactive is passed over,
// so FindUp goes on to the parent.
Component* Clickable(const GameObject& object) {
    if (Button* b = object.GetComponent<Button>(); b && b->IsActiveAndEnabled())
        return b;
    if (Toggle* t = object.GetComponent<Toggle>(); t && t->IsActiveAndEnabled())
        return t;
    return nullptr;
}

Component* DragReceiver(const GameObject& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<DragHandler*>(c.get()) && c->IsActiveAndEnabled())
            return c.get();
    return nullptr;
}

// The nearest component found by `pick` on the object or up its parents.
template <class Pick>
Component* FindUp(const GameObject& object, Pick pick) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (Component* c = pick(t->gameObject()))
            return c;
    return nullptr;
}

}  // namespace

Graphic* UiModule::Raycast(const Scene& scene, Vec2 point) {
    Graphic* hit = nullptr;
    for (Graphic* g : GraphicsInDrawOrder(scene)) {
        const auto* rt = dynamic_cast<const RectTransform*>(&g->transform());
        if (g->raycastTarget && rt && rt->ScreenRect().Contains(point))
            hit = g;  // later ones are drawn on top
    }
    return hit;
}

void UiModule::OnInput(Engine& engine) {
    const Scene& scene = engine.scene();
    for (const PointerEvent& e : engine.input().FrameEvents()) {
        // The try is inside the loop, so a handler that throws does not cost the frame its
        // remaining events.
        try {
            Dispatch(scene, engine.input(), e);
        } catch (...) {
            Engine::ReportException("user-interface event");
        }
    }
}

void UiModule::Dispatch(const Scene& scene, InputState& input, const PointerEvent& e) {
    {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                Press(scene, input, e.position);
                break;
            case PointerEvent::Kind::Move:
                Move(e.position);
                break;
            case PointerEvent::Kind::Up:
                Release(scene, e.position);
                break;
            case PointerEvent::Kind::Cancel:
                Abandon(e.position);
                break;
        }
    }
}

void UiModule::Press(const Scene& scene, InputState& input, Vec2 at) {
    // Forgets an earlier press that had no lift, since a press that hits nothing returns before
    // setting new targets.
    Cancel();
    Graphic* hit = Raycast(scene, at);
    if (!hit)
        return;
    _clickTarget = FindUp(hit->gameObject(), Clickable);
    // A drag receiver alone does not claim the press; it takes a clickable or a graphic that
    // blocks presses.
    if (_clickTarget || hit->blocksPresses)
        input.ClaimPress();
    _dragTarget = FindUp(hit->gameObject(), DragReceiver);
    _drag = {at, at};
    if (DragHandler* d = Dragged())
        d->OnBeginDrag(_drag);
}

void UiModule::Move(Vec2 at) {
    _drag.position = at;
    if (DragHandler* d = Dragged())
        d->OnDrag(_drag);
}

void UiModule::Release(const Scene& scene, Vec2 at) {
    _drag.position = at;
    if (DragHandler* d = Dragged())
        d->OnEndDrag(_drag);
    Component* pressed = _clickTarget.Get();
    Graphic* hit = Raycast(scene, at);
    Component* under = hit ? FindUp(hit->gameObject(), Clickable) : nullptr;
    // Cleared only after the pressed component has been read, but before the click, so a click
    // handler that throws leaves no press behind.
    Cancel();
    if (!pressed || pressed != under)
        return;
    if (auto* button = dynamic_cast<Button*>(pressed))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(pressed))
        toggle->Click();
}

// A cancelled press ends its drag but clicks nothing.
void UiModule::Abandon(Vec2 at) {
    _drag.position = at;
    if (DragHandler* d = Dragged())
        d->OnEndDrag(_drag);
    Cancel();
}

void UiModule::Cancel() {
    _clickTarget = nullptr;
    _dragTarget = nullptr;
}

// Checked again for each event, so a receiver that is disabled during a drag gets no calls while
// it stays so.
DragHandler* UiModule::Dragged() const {
    Component* c = _dragTarget.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<DragHandler*>(c) : nullptr;
}

}  // namespace engine
