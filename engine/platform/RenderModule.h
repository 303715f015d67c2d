#pragma once
// Draws the current scene at the end of every frame of a run that draws: the world through the
// main camera, then the canvases on top. Neither the window nor the renderer is owned; both
// must outlive the module's registration. Presenting is left to the caller so a screenshot can
// be read from the finished frame first.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/ui/CanvasOrder.h"

namespace engine {

class Scene;
namespace render {
class Renderer;
class Window;
}  // namespace render

// One frame of the scene on a drawable of this size: the world through the main camera, then the
// canvases on top. The module draws with it; a benchmark calls it without a window. `walk` is
// storage kept from frame to frame.
void DrawFrame(const Scene& scene, render::Renderer& renderer, glm::ivec2 drawableSize,
               CanvasWalk& walk);

class RenderModule : public EngineModule {
public:
    RenderModule(render::Window& window, render::Renderer* renderer)
        : _window(window), _renderer(renderer) {}
    // Null while there is none (a lost drawing context): frames then draw nothing.
    void SetRenderer(render::Renderer* renderer) { _renderer = renderer; }

    void OnDraw(Engine& engine) override;

    // Writes the last drawn frame; false with a reason if it could not (or there is no renderer).
    bool SaveScreenshot(const std::string& path, std::string& error) const;
    int DrawCallsLastFrame() const;

private:
    render::Window& _window;
    render::Renderer* _renderer;
    CanvasWalk _walk;
};

}  // namespace engine
