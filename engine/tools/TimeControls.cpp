#include "engine/tools/TimeControls.h"

#include <algorithm>
#include <cmath>

namespace engine::tools {
namespace {

// A little past the step, so float rounding of the delta never leaves the step just short.
constexpr double kStepMargin = 1e-6;

}  // namespace

void TimeControls::SetScale(float scale) {
    _scale = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : 1.0f;
}

float TimeControls::FrameDelta(float realDelta, const TimeState& time) {
    const Step step = _step;
    _step = Step::None;
    if (!_paused)
        return realDelta * _scale;
    if (step == Step::Frame)
        return realDelta * _scale;
    if (step != Step::Physics || time.timeScale <= 0 || time.fixedDelta <= 0)
        return 0;
    // The engine steps once the accumulated scaled time reaches a step: give it what is missing.
    const double missing = std::max(0.0, time.fixedDelta - time.fixedAccumulator) + kStepMargin;
    return static_cast<float>(missing / time.timeScale);
}

}  // namespace engine::tools
