#pragma once
// A perspective camera. The main camera is the enabled camera tagged "MainCamera" (or else
// the first enabled camera); the screen is the logical 1080 x 1920 portrait screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;  // metres; farther than 1e6, depth has no precision left
    Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1};

    static Camera* Main();
    // x, y in screen pixels (origin bottom-left); z the depth along the camera's forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void Describe(FieldVisitor& v) override {
        v("fieldOfView", fieldOfView);
        v("nearClip", nearClip);
        v("farClip", farClip, Range(0, 1e6f, "metres"));
        v("backgroundColor", backgroundColor);
    }
    void Validate(Validation& check) const override;
};

}  // namespace engine
