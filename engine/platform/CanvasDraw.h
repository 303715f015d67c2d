#pragma once
// Draws every canvas of a scene over the world, in the order of CanvasOrder.h.
namespace engine {

class Scene;
namespace render {
class Renderer;
}

void DrawCanvases(const Scene& scene, render::Renderer& renderer);

}  // namespace engine
