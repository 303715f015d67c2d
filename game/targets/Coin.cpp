#include "game/targets/Coin.h"

#include "game/level/LevelProgress.h"

namespace game {

void Coin::ApplyHammerHit(float /*hammerForce*/) {
    _collectEvent.Invoke();
    if (LevelProgress* progress = LevelProgress::main.Get())
        progress->AddCoins(*this);  // destroys this coin's object
}

}  // namespace game
