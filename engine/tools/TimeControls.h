#pragma once
// The tuning panels' hold on time: pause, one frame, one physics step, and a time scale of its
// own (the game's Time::SetScale stays the game's). It only changes the delta the engine ticks
// with, so the frame's order and everything the game does within a frame stay as they are.
#include "engine/core/Time.h"

namespace engine::tools {

class TimeControls {
public:
    static constexpr float kMinScale = 0.05f, kMaxScale = 4.0f;

    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    // While paused: the next frame runs for one frame's time, or just long enough for one
    // physics step, then time stands still again.
    void StepFrame() { _step = Step::Frame; }
    void StepPhysics() { _step = Step::Physics; }
    float Scale() const { return _scale; }
    void SetScale(float scale);

    // The delta to tick the engine with for a frame of `realDelta` (a paused frame ticks with
    // 0: it still draws and the user interface still answers, but no time passes).
    float FrameDelta(float realDelta, const TimeState& time);

private:
    enum class Step { None, Frame, Physics };
    bool _paused = false;
    Step _step = Step::None;
    float _scale = 1;
};

}  // namespace engine::tools
