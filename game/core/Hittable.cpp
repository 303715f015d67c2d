#include "game/core/Hittable.h"

namespace game {

void Hittable::Describe(engine::FieldVisitor& v) {
    v("_score", _score);
    v("_coins", _coins);
    v("_waitTime", _waitTime);
}

void Hittable::Validate(engine::Validation& check) const {
    check.InRange(_score, -kMaxPoints, kMaxPoints, "_score", "points");
    check.InRange(_coins, -kMaxPoints, kMaxPoints, "_coins", "coins");
    check.InRange(_waitTime, 0.0f, 60.0f, "_waitTime", "seconds");
}

}  // namespace game
