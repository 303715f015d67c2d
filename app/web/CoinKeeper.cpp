#include "app/web/CoinKeeper.h"

#include <algorithm>

#include "game/level/LevelProgress.h"

namespace app {

void CoinKeeper::Restore() {
    std::error_code error;
    if (std::filesystem::exists(_store.Path(), error) || error)
        _store.Load();
    // A hand-edited or damaged file may say anything; a total is never below zero.
    _saved = std::max(0, _store.GetInt(kCoinsKey, 0));
    game::LevelProgress::SetCoins(_saved);
}

void CoinKeeper::Reload() {
    const int unsaved = game::LevelProgress::Coins() - _saved;
    _store.Load();
    _saved = std::max(0, _store.GetInt(kCoinsKey, 0));
    game::LevelProgress::SetCoins(_saved + unsaved);
}

void CoinKeeper::SaveIfChanged() {
    int coins = game::LevelProgress::Coins();
    if (coins == _saved)
        return;
    _saved = coins;
    _store.SetInt(kCoinsKey, coins);
}

}  // namespace app
