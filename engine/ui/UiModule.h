#pragma once
// The user-interface event system. Each frame it reads the pointer events the engine applied
// and turns them into clicks and drags on canvas elements:
// - a press over a raycast-target graphic (the topmost one: last in draw order) picks the
//   nearest Button or Toggle and the nearest DragHandler on that object or its parents; where
//   that graphic is no button's or toggle's, a control drawn above it that is smaller than
//   Screen::MinTouchSize catches the press within that size about its centre (the nearest one
//   where neighbours' targets overlap);
// - a press on a drag handler begins a drag, every move while held drags, the release ends it;
// - a release over the same clickable element that took the press clicks it.
// A press that begins on a clickable element, or on a graphic that blocks presses (a panel's
// backdrop), belongs to the user interface: the engine's input marks it claimed, so game code
// reading Input:: sees neither it nor its release. Other graphics catch the pointer without
// claiming it: the game's own full-screen drag control sits under everything.
#include "engine/core/EngineModule.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/ui/DragHandler.h"

namespace engine {

class Component;
class Graphic;
class Scene;

class UiModule : public EngineModule {
public:
    void OnInput(Engine& engine) override;
    void OnSceneUnloading(Scene&) override { Cancel(); }

    // The topmost graphic that catches the pointer at a screen point, or null.
    static Graphic* Raycast(const Scene& scene, Vec2 point);

private:
    void Dispatch(const Scene& scene, InputState& input, const PointerEvent& e);
    void Press(const Scene& scene, InputState& input, Vec2 at);
    void Move(Vec2 at);
    void Release(const Scene& scene, Vec2 at);
    void Abandon(Vec2 at);
    void Cancel();
    DragHandler* Dragged() const;

    Handle<Component> _clickTarget;  // a Button or Toggle
    Handle<Component> _dragTarget;   // a component that is a DragHandler
    PointerEventData _drag;
};

}  // namespace engine
