#pragma once

#include <SDL.h>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PointerTracker.h"

namespace engine::render {

struct WindowEvents {
    bool quitRequested = false;
    std::vector<PointerEvent> pointer;  // in the order they happened
};

// The SDL window and its GL ES 3.0 context. Windowed is a real resizable window; Offscreen needs
// no display at all (SDL's offscreen driver over EGL), for headless runs, tests and screenshots.
// The context is current on the opening thread from Open until destruction.
class Window {
public:
    enum class Mode { Windowed, Offscreen };

    // Null with a reason when the window or the context cannot be made (for example Windowed
    // with no display), so the caller can fall back to Offscreen.
    static std::unique_ptr<Window> Open(Mode mode, int width, int height, const std::string& title,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowEvents PollEvents();
    // Sees every event first; an event it returns true for goes no further (a tool's window
    // over the game takes the presses made on it).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
        _filter = std::move(filter);
    }
    // Ends the press under way, if any, as a cancel.
    void CancelPointer(std::vector<PointerEvent>& out) { _pointer.Cancel(SDL_GetTicks(), out); }
    void Present();

    Mode GetMode() const { return _mode; }
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;

private:
    Window(Mode mode, SDL_Window* window, SDL_GLContext context)
        : _mode(mode), _window(window), _context(context) {}

    Mode _mode;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    PointerTracker _pointer;
    std::function<bool(const SDL_Event&)> _filter;
};

}  // namespace engine::render
