#pragma once
// Draws every canvas of a scene over the world, in the order of CanvasOrder.h.
namespace engine {

class Scene;
struct CanvasWalk;
namespace render {
class Renderer;
}

// `walk` is storage kept between frames.
void DrawCanvases(const Scene& scene, render::Renderer& renderer, CanvasWalk& walk);

}  // namespace engine
