/*
 * Draws a frame as world first, canvases over it, between the renderer's BeginFrame and EndFrame.
 * The module's own calls each cope with having no renderer, which is the state while the drawing
 * context is lost: drawing is skipped, a screenshot fails with a reason, and the draw call count
 * is 0.
 */
#include "engine/platform/RenderModule.h"

#include "engine/core/Engine.h"
#include "engine/platform/CanvasDraw.h"
#include "engine/platform/WorldDraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene3d/Camera.h"

namespace engine {

void DrawFrame(const Scene& scene, render::Renderer& renderer, glm::ivec2 size, CanvasWalk& walk) {
    const Camera* camera = Camera::Main();
    // Without a camera only the canvases show, over black.
    glm::vec4 background = camera ? camera->backgroundColor.Glm() : glm::vec4(0, 0, 0, 1);
    renderer.BeginFrame(size.x, size.y, background);
    if (camera)
        DrawWorld(scene, *camera, renderer);
    DrawCanvases(scene, renderer, walk);
    renderer.EndFrame();
}

void RenderModule::OnDraw(Engine& engine) {
    // The drawable size is asked for anew each frame, and _walk is handed back in so its storage
    // is reused.
    if (_renderer)
        DrawFrame(engine.scene(), *_renderer, _window.DrawableSize(), _walk);
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error) const {
    if (!_renderer) {
        error = "nothing is drawn while the drawing context is lost";
        return false;
    }
    return _renderer->SavePng(path, error);
}

int RenderModule::DrawCallsLastFrame() const {
    return _renderer ? _renderer->DrawCallsLastFrame() : 0;
}

}  // namespace engine
