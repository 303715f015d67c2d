#pragma once
// The primary pointer (mouse button 0 or the first finger), in logical screen pixels with the
// origin at the bottom-left. A backend (window, script, test) queues raw events; at the start
// of each frame the engine applies them. At most one press and one release are applied per
// frame, so a press and release that arrive together still give one frame with the pointer held.
// A press the user interface takes (one that begins on a button, a toggle or a graphic that
// blocks presses, such as a panel's backdrop) is claimed: the Input:: functions game code
// reads do not see it, down to and including its release, while InputState itself keeps
// reporting the raw pointer.
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;
};

class InputState {
public:
    void Queue(PointerEvent e) { _queue.push_back(e); }
    void BeginFrame();

    bool Down() const { return _down; }
    bool Held() const { return _held; }
    bool Up() const { return _up; }
    Vec2 Position() const { return _position; }
    Vec2 PressPosition() const { return _pressPosition; }
    // Claims the current press (held, or released this frame) for the user interface.
    void ClaimPress() { _claimed = _held || _up; }
    bool PressClaimed() const { return _claimed; }
    // The events applied this frame, in order (UI event dispatch reads them).
    const std::vector<PointerEvent>& FrameEvents() const { return _frameEvents; }
    void Reset();

private:
    std::deque<PointerEvent> _queue;
    std::vector<PointerEvent> _frameEvents;
    bool _down = false, _held = false, _up = false;
    bool _claimed = false;  // cleared by the next press
    Vec2 _position{kScreenCenterX, kScreenCenterY};
    Vec2 _pressPosition;
    static constexpr float kScreenCenterX = 540, kScreenCenterY = 960;
};

// The primary pointer as game code sees it: presses the user interface claimed are left out.
namespace Input {
bool PointerDown();
bool PointerHeld();
bool PointerUp();
Vec2 PointerPosition();
}  // namespace Input

}  // namespace engine
