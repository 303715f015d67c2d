/*
 * Moves the camera each physics step by a fraction of the gap to a point built from the target's
 * position, the offset measured in Start and a pull-back along that offset's direction. Level
 * events set the state that step reads: the end of the first part turns following on and
 * subscribes to bounces, which set the pull-back. The end of the second part fixes it at 1 and
 * subscribes to the final hit, which disables the component.
 */
#include "game/presentation/CameraFollower.h"

#include "game/closing/FinalHitMechanism.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void CameraFollower::Describe(FieldVisitor& v) {
    v("_target", _target);
    v("_speed", _speed);
    v("_distance", _distance);
    v("_maxDistance", _maxDistance);
    v("_offsetAdd", _offsetAdd);
    v.ReadOnly("_offset", _offset);
    v.ReadOnly("_normal", _normal);
    v.ReadOnly("_focus", _focus);
}

void CameraFollower::Validate(Validation& check) const {
    check.Require(_speed >= 0, "_speed", "0 or more");
}

void CameraFollower::Start() {
    if (Transform* target = _target.Get())
        _offset = transform().Position() - target->Position();
    _normal = _offset.Normalized();
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnSecondPartEndedEvent.Add(this, &CameraFollower::OnSecondPartEnded);
        level->OnFirstPartEndedEvent.Add(this, &CameraFollower::OnFirstPartEnded);
    }
}

void CameraFollower::FixedUpdate() {
    Transform* target = _target.Get();
    if (!_focus || !target)
        return;
    const Vec3 follow = target->Position() + _offset + _offsetAdd + _normal * _distance;
    // At speed 5 and a step of 0.02 s, k is 0.1: a tenth of the gap closes. The clamp stops a long
    // step from overshooting.
    const float k = Mathf::Clamp01(Time::Delta() * _speed);
    const Vec3 current = transform().Position();
    transform().SetPosition(current + (follow - current) * k);
}

void CameraFollower::OnSecondPartEnded() {
    _distance = 1;
    if (FinalHitMechanism* launcher = FinalHitMechanism::main.Get())
        launcher->OnFinalHitEvent.Add(this, &CameraFollower::OnFinalHit);
}

void CameraFollower::OnFirstPartEnded() {
    _focus = true;
    if (LevelManager* level = LevelManager::main.Get())
        level->OnBouncedEvent.Add(this, &CameraFollower::OnBounced);
}

void CameraFollower::OnBounced(float t) {
    _distance = _maxDistance * Mathf::Clamp01(t);
}

void CameraFollower::OnFinalHit(float /*t*/) {
    SetEnabled(false);
}

}  // namespace game
