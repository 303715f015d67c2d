#pragma once

#include <SDL.h>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine::render {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 position{0.0f};  // logical pixels, origin bottom-left
    Uint32 timestamp = 0;      // SDL's milliseconds (SDL_GetTicks) when it happened
};

// Turns SDL's mouse and touch events into the one primary pointer the game reads: the left mouse
// button or the first finger, whichever went down first; the other is ignored until it lifts.
// SDL's own touch<->mouse synthesis must be off (Window does that) so a press counts once; mouse
// events SDL still marks as coming from touch are dropped for the same reason. A second finger
// never takes over: the first finger's lift is the release. Works on plain
// SDL_Event values, so it is testable without a window.
class PointerTracker {
public:
    void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                std::vector<PointerEvent>& out);
    // The press ends without a release: a window that lost focus never sees it, and a system
    // that takes a gesture over cancels it. Nothing is struck.
    void Cancel(Uint32 timestamp, std::vector<PointerEvent>& out);
    bool IsDown() const { return _source != Source::None; }
    // The SDL event type a platform pushes when the system cancels the pointer (a touchcancel
    // or pointercancel in a browser); Handle treats it as Cancel. Registered with SDL once.
    static Uint32 CancelEventType();

private:
    enum class Source { None, Mouse, Finger };

    void HandleMouse(const SDL_Event& event, glm::vec2 position, std::vector<PointerEvent>& out);
    void HandleFinger(const SDL_Event& event, glm::vec2 position, std::vector<PointerEvent>& out);

    Source _source = Source::None;
    SDL_FingerID _finger = 0;
    glm::vec2 _last{0.0f};
};

}  // namespace engine::render
