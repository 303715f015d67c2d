#pragma once
// Draws the current scene at the end of every frame of a run that draws: the world through the
// main camera, then the canvases on top. Neither the window nor the renderer is owned; both
// must outlive the module's registration. Presenting is left to the caller so a screenshot can
// be read from the finished frame first.
#include <string>

#include "engine/core/EngineModule.h"

namespace engine {

namespace render {
class Renderer;
class Window;
}  // namespace render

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
};

}  // namespace engine
