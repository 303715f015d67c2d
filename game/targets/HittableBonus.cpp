#include "game/targets/HittableBonus.h"

#include "game/level/LevelProgress.h"

using namespace engine;

namespace game {

namespace {
// Keeps the flying icons apart without letting them leave the object's spot on screen.
constexpr float kCoinSpread = 0.25f;
}  // namespace

void HittableBonus::Describe(FieldVisitor& v) {
    HittableWithForce::Describe(v);
    v("CoinsCount", CoinsCount, Range(0, 100, "coins"));
}

void HittableBonus::GoodHit() {
    // The announcement grants Score and Coins; these coins come on top, one per icon.
    HittableWithForce::GoodHit();
    for (int i = 0; i < CoinsCount; ++i) {
        Vec3 from = transform().Position() + _random->InsideUnitSphere() * kCoinSpread;
        if (LevelProgress* progress = LevelProgress::main.Get())
            progress->AddCoins(from, 1);
    }
}

}  // namespace game
