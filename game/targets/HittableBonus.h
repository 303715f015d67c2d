#pragma once
// A bonus object: a nail whose good hit also sends CoinsCount single coins flying to the coin
// counter, each one coin more.
#include "game/targets/HittableWithForce.h"

namespace game {

class HittableBonus : public HittableWithForce {
    ENGINE_COMPONENT(HittableBonus)
public:
    int CoinsCount = 0;  // each one flies as an icon of its own

    void Describe(engine::FieldVisitor& v) override;
    void GoodHit() override;
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }

private:
    engine::RandomStream _random;
};

}  // namespace game
