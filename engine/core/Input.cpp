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
            _timedPress = e.time.has_value();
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

// A timed event may come a frame or more after it happened (a busy page hands it over late), so
// it may lie before the span; never after it.
double InputState::TimeInSpan(const PointerEvent& e) const {
    if (!e.time)
        return _spanStart;
    return std::min(*e.time, std::max(_spanStart, _spanEnd));
}

// Each frame counts the hold from where the last one stopped counting to the release or the end of
// the span, so over a whole press the parts add up to exactly release minus press however late
// the events came: the frame that sees a late press counts more than its length, the one that
// sees a late release takes back what the frames before it counted past it.
double InputState::ComputeHeldFraction(bool heldBefore) {
    const double length = _spanEnd - _spanStart;
    if (!(length > 0))
        return _held ? 1.0 : 0.0;
    if (!heldBefore && !_down)
        return 0.0;
    const double from = _down ? _pressAt : _timedPress ? _countedTo : _spanStart;
    double to = _spanEnd;
    if (_up || _cancelled) {
        to = _releaseAt;
    } else if (!_queue.empty() && _queue.front().time &&
               (_queue.front().kind == PointerEvent::Kind::Up ||
                _queue.front().kind == PointerEvent::Kind::Cancel)) {
        // A release that waits for the next frame still ended the hold when it happened.
        to = TimeInSpan(_queue.front());
    }
    _countedTo = to;
    return (to - from) / length;
}

void InputState::Reset() {
    _queue.clear();
    _frameEvents.clear();
    _down = _held = _up = _cancelled = false;
    _claimed = false;
    _heldFraction = 0;
    _timedPress = false;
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
