#pragma once
// Frame time. The scaled delta is the frame's duration times the global time scale (0 stops
// every scaled wait and tween); unscaled delta and real time ignore the scale. Inside a physics
// step, Delta() is the length of one step.
#include <cstdint>

namespace engine {

struct TimeState {
    float delta = 0;  // scaled
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;  // physics step, in scaled time
    float timeScale = 1;
    float maxDelta = 1.0f / 3.0f;  // a longer frame is clamped to this
    double scaledTime = 0;         // scaled time since start-up
    double realTime = 0;           // real time since start-up
    double sceneLoadScaledTime = 0;
    double fixedAccumulator = 0;
    int64_t frame = 0;
    bool inFixedStep = false;
};

// Reads the current engine's clock; game code uses these.
namespace Time {
float Delta();
float UnscaledDelta();
float FixedDelta();
float Scale();
void SetScale(float scale);
double Now();  // scaled time since start-up
double RealSinceStartup();
double SinceSceneLoad();  // scaled time since the current scene was loaded
int64_t FrameCount();
}  // namespace Time

}  // namespace engine
