#pragma once
// Gives the scene a say in moments that the game only announces as events: each list runs
// when its event is raised (a jump on a spring, a coin landing in the piggy bank, the launch
// of the final coins, a swing that struck nothing reaching the wood), so the scene can tie
// sounds and effects to them. Listening changes
// nothing about the events themselves.
#include "engine/core/Core.h"

namespace game {

class GameEventActions : public engine::Component {
    ENGINE_COMPONENT(GameEventActions)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void OnBounced(float used);
    void OnSecondPartEnded();
    void OnPigCoinCollected();
    void OnFinalHit(float percent);
    void OnMissedHit();

    engine::ActionList _onBounced;
    engine::ActionList _onPigCoinCollected;
    engine::ActionList _onFinalHit;
    engine::ActionList _onMissedHit;
};

}  // namespace game
