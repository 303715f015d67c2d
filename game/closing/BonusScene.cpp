/*
 * Finds the live platform closest to a point by a linear scan that compares world x alone.
 */
#include "game/closing/BonusScene.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace game {

Handle<BonusScene> BonusScene::main;

BonusPlatform* BonusScene::GetBonus(float x) const {
    BonusPlatform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Handle<BonusPlatform>& handle : platforms) {
        BonusPlatform* platform = handle.Get();
        // A platform removed from the scene cannot be landed on.
        if (!platform)
            continue;
        float d = std::fabs(platform->transform().Position().x - x);
        // Testing !best first lets a live platform in even if its distance is infinite, so null
        // means none is left.
        if (!best || bestDistance > d) {
            best = platform;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace game
