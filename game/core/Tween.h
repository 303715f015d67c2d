#pragma once
// The one tween loop under every timed effect of the game: a progress from 0 that grows by the
// clock's delta over `duration` each frame, eased, and handed to a setter.
//
//     co_await / StartRoutine(Tween(&ScaledDelta, 0.3f, &Ease::Linear,
//                                   [=](float t) { Pose(t); return true; },   // false: stop
//                                   [=](auto&) { Pose(1); }));                // at the end
//
// The setter gets the eased value at 0 when the routine starts, then once a frame while the
// progress stays below 1; it returns false when what it moves is gone, which ends the tween
// without `finish`. When the progress reaches 1 `finish(set)` runs instead of the setter: it
// sets the exact end value and runs the effect's own end, in the order the effect wants (it
// gets the setter so a setter owning a callback need not be copied). The comparison against 1 is
// strict and a progress that is not a number (0 / 0: a zero duration on a stopped clock) counts as
// finished, so a tween always ends. Setter and finish live in the routine's frame: starting a
// tween allocates nothing beyond that frame.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace game {

// Seconds of the frame just gone, on the clock a tween runs by.
using TweenClock = float (*)();
// The value handed to the setter for a raw progress in [0, 1).
using TweenEase = float (*)(float);

namespace Ease {
inline float Linear(float p) {
    return p;
}
inline float Smooth(float p) {
    return engine::Mathf::SmoothStep01(p);
}
// 1 down to 0, written as |p - 1| so the values are the ones of a forward run mirrored.
inline float Reverse(float p) {
    return std::fabs(p + -1.0f);
}
inline float SmoothReverse(float p) {
    return engine::Mathf::SmoothStep01(std::fabs(p + -1.0f));
}
}  // namespace Ease

inline float ScaledClock() {
    return engine::Time::Delta();
}
inline float UnscaledClock() {
    return engine::Time::UnscaledDelta();
}

template <class Set, class Finish>
engine::Routine Tween(TweenClock clock, float duration, TweenEase ease, Set set, Finish finish) {
    float progress = 0;
    if (!set(ease(progress)))
        co_return;
    co_await engine::Wait::NextFrame();
    while (true) {
        progress = progress + (clock() / duration);
        if (!(progress < 1))
            break;
        if (!set(ease(progress)))
            co_return;
        co_await engine::Wait::NextFrame();
    }
    finish(set);
}

}  // namespace game
