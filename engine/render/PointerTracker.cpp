/*
 * Folds SDL's mouse and touch events into a single pointer stream in logical pixels, appended to
 * the caller's list. Handle converts the position and passes it to the mouse or finger handler,
 * and both share one record of which device holds the press. A press claims that record, and only
 * its release or a cancel frees it for the other device.
 */
#include "engine/render/PointerTracker.h"

#include "engine/render/Letterbox.h"

namespace engine::render {

void PointerTracker::Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                            std::vector<PointerEvent>& out) {
    // Tested ahead of the switch because this number is given out at run time and cannot be a case
    // label.
    if (event.type == CancelEventType()) {
        Cancel(event.common.timestamp, out);
        return;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                HandleMouse(
                    event,
                    WindowToLogical({event.button.x, event.button.y}, windowSize, drawableSize),
                    out);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                HandleMouse(
                    event,
                    WindowToLogical({event.motion.x, event.motion.y}, windowSize, drawableSize),
                    out);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Touch positions come normalised to the window, which covers the whole drawable.
            HandleFinger(event,
                         DrawableToLogical(
                             glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(drawableSize),
                             drawableSize),
                         out);
            break;
        default:
            break;
    }
}

void PointerTracker::HandleMouse(const SDL_Event& event, glm::vec2 position,
                                 std::vector<PointerEvent>& out) {
    // While a finger holds the press even mouse motion is dropped, so the pointer does not jump
    // between two positions.
    if (_source == Source::Finger) {
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        // A hovering mouse still moves the pointer, so its position is always current.
        _last = position;
        out.push_back({PointerPhase::Move, position, event.common.timestamp});
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The two sides agree in exactly the cases to drop: a down while the mouse already holds the
    // press, and an up while it does not, such as one arriving after Cancel.
    if (down == (_source == Source::Mouse)) {
        return;  // a repeated down or a stray up
    }
    _source = down ? Source::Mouse : Source::None;
    _last = position;
    out.push_back({down ? PointerPhase::Down : PointerPhase::Up, position, event.common.timestamp});
}

void PointerTracker::HandleFinger(const SDL_Event& event, glm::vec2 position,
                                  std::vector<PointerEvent>& out) {
    const SDL_FingerID finger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        if (_source == Source::None) {
            _source = Source::Finger;
            _finger = finger;
            _last = position;
            out.push_back({PointerPhase::Down, position, event.common.timestamp});
        }
        return;
    }
    // A second finger still down when the first lifts stays ignored until it touches again.
    if (_source != Source::Finger || finger != _finger) {
        return;
    }
    _last = position;
    if (event.type == SDL_FINGERUP) {
        _source = Source::None;
        out.push_back({PointerPhase::Up, position, event.common.timestamp});
    } else {
        out.push_back({PointerPhase::Move, position, event.common.timestamp});
    }
}

Uint32 PointerTracker::CancelEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Reports the last known position, since a cancel brings none of its own. With nothing held it
// adds nothing, so two calls in a row give one event.
void PointerTracker::Cancel(Uint32 timestamp, std::vector<PointerEvent>& out) {
    if (_source != Source::None) {
        _source = Source::None;
        out.push_back({PointerPhase::Cancel, _last, timestamp});
    }
}

}  // namespace engine::render
