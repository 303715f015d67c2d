#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/core/Engine.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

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

// Whether a touch that missed a graphic's drawn rectangle `r` is still its: the graphic is a
// button's or toggle's, drawn smaller than the screen's least touch size, and the point lies
// within that size about its centre.
bool GrownHit(const Graphic& g, Rect r, Vec2 point) {
    const float least = Screen::MinTouchSize();
    if (least <= 0 || (r.width >= least && r.height >= least) || !FindUp(g.gameObject(), Clickable))
        return false;
    const Vec2 centre = r.Center();
    const float halfW = std::max(r.width, least) * 0.5f, halfH = std::max(r.height, least) * 0.5f;
    return std::abs(point.x - centre.x) <= halfW && std::abs(point.y - centre.y) <= halfH;
}

}  // namespace

// The topmost graphic whose rectangle holds the point, as drawn. When that is no button or
// toggle, a control drawn above it whose grown target holds the point takes it instead, the
// nearest by centre where grown targets of neighbours overlap.
Graphic* UiModule::Raycast(const Scene& scene, Vec2 point) {
    const std::vector<Graphic*> graphics = GraphicsInDrawOrder(scene);
    std::vector<Rect> rects(graphics.size());
    size_t top = graphics.size();
    for (size_t i = 0; i < graphics.size(); ++i) {
        const auto* rt = dynamic_cast<const RectTransform*>(&graphics[i]->transform());
        if (!graphics[i]->raycastTarget || !rt)
            continue;
        rects[i] = rt->ScreenRect();
        if (rects[i].Contains(point))
            top = i;  // later ones are drawn on top
    }
    if (top < graphics.size() && FindUp(graphics[top]->gameObject(), Clickable))
        return graphics[top];
    Graphic* nearest = nullptr;
    float best = 0;
    for (size_t i = top < graphics.size() ? top + 1 : 0; i < graphics.size(); ++i) {
        if (!graphics[i]->raycastTarget || !GrownHit(*graphics[i], rects[i], point))
            continue;
        const Vec2 d = rects[i].Center() - point;
        const float distance = d.x * d.x + d.y * d.y;
        if (!nearest || distance < best) {
            nearest = graphics[i];
            best = distance;
        }
    }
    return nearest ? nearest : (top < graphics.size() ? graphics[top] : nullptr);
}

void UiModule::OnInput(Engine& engine) {
    const Scene& scene = engine.scene();
    for (const PointerEvent& e : engine.input().FrameEvents()) {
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
    Cancel();
    Graphic* hit = Raycast(scene, at);
    if (!hit)
        return;
    _clickTarget = FindUp(hit->gameObject(), Clickable);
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

DragHandler* UiModule::Dragged() const {
    Component* c = _dragTarget.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<DragHandler*>(c) : nullptr;
}

}  // namespace engine
