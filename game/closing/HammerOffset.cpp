/*
 * Moves one transform a step along z for each accepted bounce. Animate passes the score check,
 * then the `_animating` guard, and only then starts a timed routine and tells the level manager;
 * the routine's completion callback clears the guard for the next jump.
 */
#include "game/closing/HammerOffset.h"

#include "game/closing/BounceHittable.h"
#include "game/core/Utils.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

using namespace engine;

namespace game {

Handle<HammerOffset> HammerOffset::main;

void HammerOffset::Describe(FieldVisitor& v) {
    v("_jumpAnim", _jumpAnim);
    v("_totalDuration", _totalDuration, Range(0, 60, "seconds"));
    v("_targetTransform", _targetTransform);
    v("_zPos", _zPos);
    v("_yPos", _yPos);
    v.ReadOnly("_animating", _animating);
}

void HammerOffset::Animate(BounceHittable& bounceHittable) {
    // The score is asked first, even during a jump: that is where a level is lost.
    LevelProgress* progress = LevelProgress::main.Get();
    if (!progress || !progress->CanHit(bounceHittable.Score())) {
        Log::Info("Cant");
        return;
    }
    if (_animating)
        return;
    Handle<Transform> jumper = _targetTransform;
    if (!jumper)
        return;
    Vec3 start = jumper->Position();
    Vec3 target = start + Vec3::Forward() * _zPos;
    // The step forward leaves y alone, so this comes to `_yPos`: from y 2 with `_yPos` 1, a curve
    // value of 0.5 puts the hammer at 2.5. The curve has to end at 0 for a landing at the starting
    // height.
    float height = target.y + _yPos - start.y;
    Curve curve = _jumpAnim;
    _animating = true;
    StartRoutine(Utils::LerpFloat(
        _totalDuration,
        [=](float t) {
            // Height is not clamped: a curve above 1 lifts the hammer above _yPos.
            if (Transform* j = jumper.Get())
                j->SetPosition({start.x + (target.x - start.x) * t,
                                start.y + height * curve.Evaluate(t),
                                start.z + (target.z - start.z) * t});
        },
        [this] { _animating = false; }));
    // Counted as the jump starts, not on landing; refused calls have already returned.
    if (LevelManager* level = LevelManager::main.Get())
        level->AddBounceCount(bounceHittable);
}

}  // namespace game
