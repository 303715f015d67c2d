#pragma once
// Draws the scene's world through a camera: lit primitives, particle bursts, then 3D texts
// (grouped by kind so the renderer's batch changes pass as few times as possible).
namespace engine {

class Camera;
class Scene;
namespace render {
class Renderer;
}

void DrawWorld(const Scene& scene, const Camera& camera, render::Renderer& renderer);

}  // namespace engine
