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

void GraphicsInDrawOrder(const Scene& scene, CanvasWalk& walk) {
    std::vector<Canvas*>& canvases = walk.canvases;
    canvases.clear();
    for (Component* c : scene.OfType<Canvas>()) {
        auto* canvas = static_cast<Canvas*>(c);
        if (!canvas->IsDestroyed() && canvas->gameObject().ActiveInHierarchy() &&
            canvas->Enabled() && !IsNested(*canvas))
            canvases.push_back(canvas);
    }
    // By sortOrder, ties in creation order: an insertion sort, stable and without the buffer a
    // stable_sort takes, over the handful of canvases a scene has.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    walk.graphics.clear();
    for (const Canvas* c : canvases)
        Collect(c->transform(), walk.graphics);
}

std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene) {
    CanvasWalk walk;
    GraphicsInDrawOrder(scene, walk);
    return std::move(walk.graphics);
}

}  // namespace engine
