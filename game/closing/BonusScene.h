#pragma once
// The row of bonus platforms; picks the one nearest to a point along world x.
#include <vector>

#include "engine/core/Core.h"
#include "game/closing/BonusPlatform.h"

namespace game {

class BonusScene : public engine::Component {
    ENGINE_COMPONENT(BonusScene)
public:
    static engine::Handle<BonusScene> main;

    std::vector<engine::Handle<BonusPlatform>> platforms;

    void Describe(engine::FieldVisitor& v) override { v("platforms", platforms); }
    void Awake() override { main = this; }

    // Null when no platform is left. Of two at the same distance the earlier one wins.
    BonusPlatform* GetBonus(float x) const;
};

}  // namespace game
