#include "engine/platform/RenderModule.h"

#include "engine/core/Engine.h"
#include "engine/platform/CanvasDraw.h"
#include "engine/platform/WorldDraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene3d/Camera.h"

namespace engine {

void RenderModule::OnDraw(Engine& engine) {
    glm::ivec2 size = _window.DrawableSize();
    const Camera* camera = Camera::Main();
    // Without a camera only the canvases show, over black.
    glm::vec4 background = camera ? camera->backgroundColor.Glm() : glm::vec4(0, 0, 0, 1);
    _renderer.BeginFrame(size.x, size.y, background);
    if (camera)
        DrawWorld(engine.scene(), *camera, _renderer);
    DrawCanvases(engine.scene(), _renderer);
    _renderer.EndFrame();
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error) const {
    return _renderer.SavePng(path, error);
}

int RenderModule::DrawCallsLastFrame() const {
    return _renderer.DrawCallsLastFrame();
}

}  // namespace engine
