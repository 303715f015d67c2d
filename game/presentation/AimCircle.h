#pragma once
// The pulsing circle shown while the hammer charges: it fades in when the finger goes down,
// swells and shrinks on the scene clock while the finger is held, and fades out and hides when
// the finger lifts.
#include <functional>

#include "engine/core/Core.h"
#include "engine/scene3d/MeshRenderer.h"

namespace game {

class AimCircle : public engine::Component {
    ENGINE_COMPONENT(AimCircle)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;

    void StartAnimation();
    void StopAnimation();

private:
    void Fade(engine::Rgba target, std::function<void()> action);
    void ShowCircle(bool shown);
    void SetColor(engine::Rgba color);
    engine::Routine IEPulse();

    engine::Handle<engine::Transform> _targetCircle;
    engine::Handle<engine::MeshRenderer> _targetSprite;
    float _speed = 3;
    engine::Vec3 _targetScaleDirection;
    engine::Vec3 _startScale = engine::Vec3::One();
    engine::RoutineHandle _animationCor;
    engine::Rgba _targetColor;
    engine::Rgba _startColor;
};

}  // namespace game
