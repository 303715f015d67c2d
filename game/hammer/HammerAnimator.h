#pragma once
// Makes the hammer visibly charge and strike: bends it back with the charge, swings it down to
// the strike pose on release and back to rest. The bottom of each swing is where a miss is
// judged, so without this component no miss is ever reported.
#include <memory>

#include "engine/core/Core.h"

namespace game {

class Hammer;

class HammerAnimator : public engine::Component {
    ENGINE_COMPONENT(HammerAnimator)
public:
    static engine::Handle<HammerAnimator> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;

    // Poses the hammer for a charge of t (0..1), unless a strike or return is running.
    void StartCharging(float t);
    // Starts a strike from the current pose, abandoning one that is still running.
    void Animate();

    bool IsAnimating() const { return _isAnimating; }

private:
    // What one strike's callbacks share: the pose the strike began from.
    struct Strike {
        engine::Vec3 tempPos;
        engine::Quat tempRot;
    };

    void StrikeStep(const Strike& strike, float t);
    void EndStrike();
    void ReturnStep(float t);
    void EndReturn();
    // The charge pose's rotation, made again only when `_maxChargeRotate` changes (tuning may
    // change it during a level): the hammer is posed every frame a finger is down.
    engine::Quat ChargeRotation();

    float _beatDuration = 0.1f;  // seconds
    float _backDuration = 0.2f;  // seconds
    engine::Curve _beatCurve;
    engine::Vec3 _targetRot;
    engine::Vec3 _targetPos;
    engine::Vec3 _maxChargeRotate;
    engine::Vec3 _maxChargePosition;
    bool _isAnimating = false;
    engine::Handle<Hammer> _hammer;
    engine::Quat _startRot;
    engine::Vec3 _startPos;
    engine::RoutineHandle animCor;
    bool _chargeRotationMade = false;
    engine::Vec3 _chargeRotationOf;
    engine::Quat _chargeRotation;
};

}  // namespace game
