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
    _latched = _swallowLift = false;
    _view = {};
}

void InputState::SetTapToHold(bool on) {
    if (on == _tapToHold)
        return;
    _tapToHold = on;
    // A latched press has no finger to lift it once the mode is off: it ends without a blow.
    _latched = _swallowLift = false;
}

void InputState::SettleGameView() {
    _view = {};
    if (_claimed) {
        // A tap on the user interface neither begins nor ends a latched press, which goes on.
        if (_tapToHold && _latched) {
            _view.held = true;
            _view.heldFraction = 1.0;
        }
        return;
    }
    if (!_tapToHold) {
        _view = {_down, _held, _up, _cancelled, _heldFraction};
        return;
    }
    if (_down) {
        _swallowLift = true;
        // The share of the frame after the press landed (all of it for an untimed press): the
        // tap's own lift does not end a latched hold.
        const double length = _spanEnd - _spanStart;
        const double after = length > 0 ? (_spanEnd - _pressAt) / length : 1.0;
        if (!_latched) {
            _latched = true;
            _view.down = _view.held = true;
            _view.heldFraction = after;
        } else {
            // The second tap's press ends the hold at the moment it lands.
            _latched = false;
            _view.up = true;
            _view.heldFraction = 1.0 - after;
        }
        return;
    }
    if (_latched && _cancelled && _swallowLift) {
        // The system took the first tap over before it lifted: the press goes without a blow.
        _latched = _swallowLift = false;
        _view.cancelled = true;
        return;
    }
    if (_up || _cancelled)
        _swallowLift = false;
    if (_latched) {
        _view.held = true;
        _view.heldFraction = 1.0;
    }
}

namespace Input {
bool PointerDown() {
    return Engine::Get().input().GameView().down;
}
bool PointerHeld() {
    return Engine::Get().input().GameView().held;
}
bool PointerUp() {
    return Engine::Get().input().GameView().up;
}
bool PointerCancelled() {
    return Engine::Get().input().GameView().cancelled;
}
float PointerHeldTime() {
    return static_cast<float>(Engine::Get().input().GameView().heldFraction) * Time::Delta();
}
Vec2 PointerPosition() {
    return Engine::Get().input().Position();
}
}  // namespace Input

}  // namespace engine
