/*
 * Describes a hittable's three values; the ranges for points and coins reach below zero, the
 * wait's does not.
 */
#include "game/core/Hittable.h"

namespace game {

void Hittable::Describe(engine::FieldVisitor& v) {
    v("_score", _score, engine::Range(-kMaxPoints, kMaxPoints, "points"));
    v("_coins", _coins, engine::Range(-kMaxPoints, kMaxPoints, "coins"));
    v("_waitTime", _waitTime, engine::Range(0, 60, "seconds"));
}

}  // namespace game
