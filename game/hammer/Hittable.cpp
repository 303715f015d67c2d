/*
 * Lists a target's score, coins and wait time for the field visitor.
 */
#include "game/hammer/Hittable.h"

namespace game {

void Hittable::Describe(engine::FieldVisitor& v) {
    v("_score", _score);
    v("_coins", _coins);
    v("_waitTime", _waitTime);
}

}  // namespace game
