#pragma once
// The order user-interface elements are drawn in, which is also the order the pointer sees them
// (the last one drawn is on top): canvases by sortOrder (ties in creation order), and inside each
// canvas its rect-transform hierarchy depth first, parents before children, siblings in order.
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Scene;

// Storage for the walk, kept from one drawn frame to the next so that a frame allocates nothing.
struct CanvasWalk {
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
};

// Enabled graphics on active objects, in draw order.
std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
// The same into walk.graphics.
void GraphicsInDrawOrder(const Scene& scene, CanvasWalk& walk);

}  // namespace engine
