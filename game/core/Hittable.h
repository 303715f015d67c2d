#pragma once
// Everything the hammer can strike. Each kind judges a blow itself in ApplyHammerHit and calls
// back into HammerEvents::main (the current Hammer) to announce a good, failed or safe hit
// before the call returns.
#include "engine/core/Core.h"

namespace game {

// The most points or coins one object gives or takes: forty times the shipped nail's.
inline constexpr int kMaxPoints = 1000;

class Hittable : public engine::Component {
    ENGINE_ABSTRACT_COMPONENT(Hittable)
public:
    // Points: added on a good hit, taken off on a failed one; for a spring, a jump's price.
    int Score() const { return _score; }
    void SetScore(int score) { _score = score; }
    // Coins gained on a good hit; for a coin, what it is worth.
    int Coins() const { return _coins; }
    void SetCoins(int coins) { _coins = coins; }
    // The pause the target spawner keeps after spawning this object, in seconds.
    float WaitTime() const { return _waitTime; }
    void SetWaitTime(float waitTime) { _waitTime = waitTime; }

    void Describe(engine::FieldVisitor& v) override;

    // One strike with a force in [0, 1]; everything it causes happens before it returns.
    virtual void ApplyHammerHit(float hammerForce) = 0;

protected:
    int _score = 0;  // points
    int _coins = 0;
    float _waitTime = 0;  // seconds
};

}  // namespace game
