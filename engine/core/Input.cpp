#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputState::BeginFrame() {
    _down = _up = false;
    _frameEvents.clear();
    while (!_queue.empty()) {
        PointerEvent e = _queue.front();
        if (e.kind == PointerEvent::Kind::Down) {
            if (_down || _up)
                break;  // one transition per frame; the rest waits
            if (!_held) {
                _down = _held = true;
                _claimed = false;
                _pressPosition = e.position;
            }
        } else if (e.kind == PointerEvent::Kind::Up) {
            if (_held && _down)
                break;  // pressed this frame: keep it held for one frame
            if (_held) {
                _up = true;
                _held = false;
            }
        }
        _position = e.position;
        _frameEvents.push_back(e);
        _queue.pop_front();
    }
}

void InputState::Reset() {
    _queue.clear();
    _frameEvents.clear();
    _down = _held = _up = false;
    _claimed = false;
}

namespace Input {
bool PointerDown() {
    const InputState& in = Engine::Get().input();
    return in.Down() && !in.PressClaimed();
}
bool PointerHeld() {
    const InputState& in = Engine::Get().input();
    return in.Held() && !in.PressClaimed();
}
bool PointerUp() {
    const InputState& in = Engine::Get().input();
    return in.Up() && !in.PressClaimed();
}
Vec2 PointerPosition() {
    return Engine::Get().input().Position();
}
}  // namespace Input

}  // namespace engine
