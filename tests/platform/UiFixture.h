#pragma once
// A canvas that covers the screen and helpers to place elements on it, for the user-interface
// and drawing tests.
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"

namespace platform_test {

// A full-screen canvas on a new object.
inline engine::GameObject* MakeCanvas(engine::Scene& scene, int sortOrder = 0) {
    engine::GameObject* o = scene.CreateObject("Canvas", nullptr, true);
    auto& rt = static_cast<engine::RectTransform&>(o->transform());
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    rt.SetAnchoredPosition({0, 0});
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return o;
}

// An element of the given size whose centre is at a screen point (the canvas covers the screen).
inline engine::GameObject* MakeElement(engine::GameObject& parent, const std::string& name,
                                       engine::Vec2 center, engine::Vec2 size) {
    engine::GameObject* o = parent.scene().CreateObject(name, &parent.transform(), true);
    auto& rt = static_cast<engine::RectTransform&>(o->transform());
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = {size.x, size.y};
    rt.SetAnchoredPosition(center);
    return o;
}

}  // namespace platform_test
