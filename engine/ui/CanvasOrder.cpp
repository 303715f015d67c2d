#include "engine/ui/CanvasOrder.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A canvas inside another canvas is drawn as part of the outer one, not a second time.
bool IsNested(const Canvas& canvas) {
    for (Transform* t = canvas.transform().Parent(); t; t = t->Parent())
        if (Canvas* outer = t->gameObject().GetComponent<Canvas>(); outer && outer->Enabled())
            return true;
    return false;
}

void Collect(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& object = t.gameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyed())
        return;
    // Straight over the components, not GetComponents: no vector and no dynamic_cast per
    // object each frame.
    for (const auto& c : object.Components())
        if (Graphic* g = c->AsGraphic(); g && g->Enabled() && !g->IsDestroyed())
            out.push_back(g);
    for (const Transform* child : t.Children())
        Collect(*child, out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindAllOfType<Canvas>())
        if (c->Enabled() && !IsNested(*c))
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Graphic*> out;
    for (const Canvas* c : canvases)
        Collect(c->transform(), out);
    return out;
}

}  // namespace engine
