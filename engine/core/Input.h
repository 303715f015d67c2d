#pragma once
// The primary pointer (mouse button 0 or the first finger), in logical screen pixels with the
// origin at the bottom-left. A backend (window, script, test) queues raw events; at the start
// of each frame the engine applies them. At most one press and one release are applied per
// frame, so a press and release that arrive together still give one frame with the pointer held.
// A press the user interface takes (one that begins on a button, a toggle or a graphic that
// blocks presses, such as a panel's backdrop) is claimed: the Input:: functions game code
// reads do not see it, down to and including its release, while InputState itself keeps
// reporting the raw pointer.
// A cancel (the system took the gesture over) ends a press without a release: game code sees
// PointerCancelled() instead of PointerUp() and must not act on the press.
// How long the pointer was held within a frame comes from the events' own times when they carry
// them (a real device: the hold a player gives, whatever the frame rate); untimed events (scripts,
// the built-in player) count as happening at the start of the frame that applies them.
// With tap to hold on (for players who cannot keep a finger down), game code sees a press that
// one tap begins and the next tap ends: the first tap's press is the press, the second tap's
// press is the release, and the lifts of both taps are not seen. The user interface still
// reads the raw pointer, and a tap it claims neither begins nor ends a latched press.
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind;
    Vec2 position;
    // Seconds on the clock of InputState::SetFrameSpan.
    std::optional<double> time{};
};

class InputState {
public:
    void Queue(PointerEvent e) { _queue.push_back(e); }
    // The stretch of time the next frame stands for, on the clock timed events use.
    void SetFrameSpan(double start, double end) {
        _spanStart = start;
        _spanEnd = end;
    }
    void BeginFrame();

    bool Down() const { return _down; }
    bool Held() const { return _held; }
    bool Up() const { return _up; }
    bool Cancelled() const { return _cancelled; }
    // The share of this frame the pointer was held: 1 for every frame from the press to the one
    // before the release when the events are untimed. Timed events handed over late make it more
    // than 1 in the frame that sees the press and less than 0 in the one that sees the release,
    // so the shares of a whole press add up to its duration.
    double HeldFraction() const { return _heldFraction; }
    Vec2 Position() const { return _position; }
    Vec2 PressPosition() const { return _pressPosition; }
    // Claims the current press (held, or released this frame) for the user interface.
    void ClaimPress() { _claimed = _held || _up || _cancelled; }
    bool PressClaimed() const { return _claimed; }
    // The events applied this frame, in order (UI event dispatch reads them).
    const std::vector<PointerEvent>& FrameEvents() const { return _frameEvents; }
    void Reset();

    // The pointer as game code sees it, tap to hold applied (the raw one when it is off).
    // Settled once a frame, after the user interface had its chance to claim the press.
    void SetTapToHold(bool on);
    bool TapToHold() const { return _tapToHold; }
    void SettleGameView();
    struct View {
        bool down = false, held = false, up = false, cancelled = false;
        double heldFraction = 0;
    };
    const View& GameView() const { return _view; }

private:
    // False when the event has to wait for the next frame.
    bool Apply(const PointerEvent& e);
    double TimeInSpan(const PointerEvent& e) const;
    double ComputeHeldFraction(bool heldBefore);

    std::deque<PointerEvent> _queue;
    std::vector<PointerEvent> _frameEvents;
    bool _down = false, _held = false, _up = false, _cancelled = false;
    bool _claimed = false;  // cleared by the next press
    double _spanStart = 0, _spanEnd = 0;
    double _pressAt = 0, _releaseAt = 0;  // on the span's clock
    double _countedTo = 0;                // the hold is counted up to here
    bool _timedPress = false;
    double _heldFraction = 0;
    Vec2 _position{kScreenCenterX, kScreenCenterY};
    Vec2 _pressPosition;
    bool _tapToHold = false;
    // Tap to hold: a tap has begun a press that the next tap ends. The lift of the tap that
    // began or ended it is swallowed while `_swallowLift` is set.
    bool _latched = false;
    bool _swallowLift = false;
    View _view;
    static constexpr float kScreenCenterX = 540, kScreenCenterY = 960;
};

// The primary pointer as game code sees it: presses the user interface claimed are left out,
// tap to hold applied.
namespace Input {
bool PointerDown();
bool PointerHeld();
bool PointerUp();
bool PointerCancelled();
// The part of this frame's scaled delta the pointer was held: the whole delta on every frame
// from the press to the one before the release for untimed events; for timed ones the time
// actually held, which on the frame that sees a late release is a correction below 0.
float PointerHeldTime();
Vec2 PointerPosition();
}  // namespace Input

}  // namespace engine
