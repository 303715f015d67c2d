/*
 * Reads the clock values from the current engine's time state on each call and keeps none here, so
 * an engine must exist first.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine::Time {

// Inside a fixed step this gives the fixed step length, so the same movement code works in both
// kinds of update.
float Delta() {
    const TimeState& t = Engine::Get().time();
    return t.inFixedStep ? t.fixedDelta : t.delta;
}
float UnscaledDelta() {
    return Engine::Get().time().unscaledDelta;
}
float FixedDelta() {
    return Engine::Get().time().fixedDelta;
}
float Scale() {
    return Engine::Get().time().timeScale;
}
void SetScale(float scale) {
    // NaN, infinite and negative values leave the old scale in place; zero is accepted.
    if (!std::isfinite(scale) || scale < 0)
        return;
    Engine::Get().time().timeScale = scale;
}
double Now() {
    return Engine::Get().time().scaledTime;
}
double RealSinceStartup() {
    return Engine::Get().time().realTime;
}
double SinceSceneLoad() {
    const TimeState& t = Engine::Get().time();
    return t.scaledTime - t.sceneLoadScaledTime;
}
int64_t FrameCount() {
    return Engine::Get().time().frame;
}

}  // namespace engine::Time
