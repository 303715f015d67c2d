/*
 * Shows a spring's price and plays its squeeze: a blow starts a timed routine that scales the coil
 * along a curve and, once over, hands this spring to HammerOffset::main.
 */
#include "game/closing/BounceHittable.h"

#include <string>

#include "game/closing/HammerOffset.h"
#include "game/core/Utils.h"

using namespace engine;

namespace game {

void BounceHittable::Describe(FieldVisitor& v) {
    Hittable::Describe(v);
    v("_toScrew", _toScrew);
    v("_duration", _duration, Range(0, 60, "seconds"));
    v("_springCurve", _springCurve);
    v("_amountScore", _amountScore);
}

void BounceHittable::SetScore(int scoreAmount) {
    _score = scoreAmount;
    if (TextMesh* text = _amountScore.Get())
        text->text = "-" + std::to_string(scoreAmount);
}

void BounceHittable::ApplyHammerHit(float /*hammerForce*/) {
    // Local copies let the step lambda capture by value; the handle is resolved again at each step
    // because the coil may be gone mid-squeeze.
    Handle<Transform> coil = _toScrew;
    Curve curve = _springCurve;
    // Every blow runs a squeeze of its own, and each asks for a jump when it ends.
    StartRoutine(Utils::LerpFloat(
        _duration,
        [=](float t) {
            if (Transform* c = coil.Get())
                c->SetLocalScale(Utils::NoUp() + Vec3::Up() * curve.Evaluate(t));
        },
        [this] {
            if (HammerOffset* offset = HammerOffset::main.Get())
                offset->Animate(*this);
        }));
}

}  // namespace game
