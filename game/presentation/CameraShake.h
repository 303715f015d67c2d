#pragma once
// Jolts its object after each strike of parts one and two, harder and longer the stronger the
// strike. Offsets only ever go negative on each axis, so the camera never swings towards the
// play field. Writes the local position, so it can sit under an object that follows.
#include "engine/core/Core.h"

namespace game {

class Hammer;

class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;

    // Handler of the hammer's post-strike event; t is the strike's force percent.
    void Shake(float t);

private:
    void OnSecondPartEnded();
    engine::Vec3 Displacement(float magnitude);
    engine::Routine IEShake(float t);

    // Seconds, and magnitudes of 0 or more.
    float _failedShakeMinDuration = 0.1f;
    float _failedShakeMinMagnitude = 0.05f;
    float _failedShakeMaxDuration = 0.3f;
    float _failedShakeMaxMagnitude = 0.2f;
    // Shared by every running shake; the latest strike's reading wins.
    engine::Vec3 _startPos;
    engine::Handle<Hammer> _hammer;  // the one subscribed to, so the right list is left
};

}  // namespace game
