#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void InputState::BeginFrame() {
    const bool heldBefore = _held;
    _down = _up = _cancelled = false;
    _frameEvents.clear();
    while (!_queue.empty() && Apply(_queue.front())) {
        _frameEvents.push_back(_queue.front());
        _queue.pop_front();
    }
    _heldFraction = ComputeHeldFraction(heldBefore);
}

bool InputState::Apply(const PointerEvent& e) {
    const bool ends = e.kind == PointerEvent::Kind::Up || e.kind == PointerEvent::Kind::Cancel;
    if (e.kind == PointerEvent::Kind::Down) {
        if (_down || _up || _cancelled)
            return false;  // one transition per frame; the rest waits
        if (!_held) {
            _down = _held = true;
            _claimed = false;
            _pressPosition = e.position;
            _pressAt = TimeInSpan(e);
        }
    } else if (ends) {
        if (_held && _down)
            return false;  // pressed this frame: keep it held for one frame
        if (_held) {
            (e.kind == PointerEvent::Kind::Up ? _up : _cancelled) = true;
            _held = false;
            _releaseAt = TimeInSpan(e);
        }
    }
    _position = e.position;
    return true;
}

double InputState::TimeInSpan(const PointerEvent& e) const {
    if (!e.time)
        return _spanStart;
    return std::clamp(*e.time, _spanStart, std::max(_spanStart, _spanEnd));
}

double InputState::ComputeHeldFraction(bool heldBefore) const {
    const double length = _spanEnd - _spanStart;
    if (!(length > 0))
        return _held ? 1.0 : 0.0;
    if (!heldBefore && !_down)
        return 0.0;
    const double from = _down ? _pressAt : _spanStart;
    double to = _spanEnd;
    if (_up || _cancelled) {
        to = _releaseAt;
    } else if (!_queue.empty() && _queue.front().time &&
               (_queue.front().kind == PointerEvent::Kind::Up ||
                _queue.front().kind == PointerEvent::Kind::Cancel)) {
        // A release that waits for the next frame still ended the hold when it happened.
        to = TimeInSpan(_queue.front());
    }
    return std::clamp((to - from) / length, 0.0, 1.0);
}

void InputState::Reset() {
    _queue.clear();
    _frameEvents.clear();
    _down = _held = _up = _cancelled = false;
    _claimed = false;
    _heldFraction = 0;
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
bool PointerCancelled() {
    const InputState& in = Engine::Get().input();
    return in.Cancelled() && !in.PressClaimed();
}
float PointerHeldTime() {
    const InputState& in = Engine::Get().input();
    if (in.PressClaimed())
        return 0.0f;
    return static_cast<float>(in.HeldFraction()) * Time::Delta();
}
Vec2 PointerPosition() {
    return Engine::Get().input().Position();
}
}  // namespace Input

}  // namespace engine
