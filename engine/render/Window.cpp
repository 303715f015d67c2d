#include "engine/render/Window.h"

#include <GLES3/gl3.h>

#include "engine/libraries/LazyLibrary.h"
#include "engine/libraries/Libraries.h"
#include "engine/render/GlDriverPin.h"

namespace engine::render {
namespace {

void RequestGlEs3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// A window that loses focus or goes out of sight never sees the release of a press.
bool EndsPress(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_FOCUS_LOST || windowEvent == SDL_WINDOWEVENT_HIDDEN ||
           windowEvent == SDL_WINDOWEVENT_MINIMIZED;
}

}  // namespace

std::unique_ptr<Window> Window::Open(Mode mode, int width, int height, const std::string& title,
                                     std::string& error) {
    // Only a run that draws loads SDL (and through it the display's libraries).
    if (!SdlLibrary().Open(error)) {
        return nullptr;
    }
    // The override outlives this call, so a later windowed open must drop it again and let
    // SDL (or the SDL_VIDEODRIVER environment variable) pick the driver.
    if (mode == Mode::Offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Each press must reach the game once: SDL would otherwise report a touch also as a mouse
    // click and a click also as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    RequestGlEs3();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == Mode::Windowed) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = std::string("cannot create window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create GL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!GlesLibrary().Open(error)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    KeepGlDriverLoaded();
    // Windowed runs wait for the display; headless runs go as fast as they can.
    SDL_GL_SetSwapInterval(mode == Mode::Windowed ? 1 : 0);
    return std::unique_ptr<Window>(new Window(mode, window, context));
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowEvents Window::PollEvents() {
    WindowEvents events;
    const glm::ivec2 windowSize = WindowSize();
    const glm::ivec2 drawableSize = DrawableSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (_filter && _filter(event))
            continue;
        if (event.type == SDL_QUIT) {
            events.quitRequested = true;
        } else if (event.type == SDL_WINDOWEVENT && EndsPress(event.window.event)) {
            _pointer.Cancel(event.common.timestamp, events.pointer);
        } else {
            _pointer.Handle(event, windowSize, drawableSize, events.pointer);
        }
    }
    return events;
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
    // The offscreen driver's swap does nothing: without a wait the software renderer queues
    // frame after frame of work (and its memory) faster than it draws them.
    if (_mode == Mode::Offscreen) {
        glFinish();
    }
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0, 0};
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

}  // namespace engine::render
