#include "game/GameTypes.h"

#include "game/level/AnalyticsApi.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

namespace game {

void RegisterLevelTypes(engine::ComponentRegistry& types) {
    types.Register<AnalyticsApi>();
    types.Register<GameSettings>()
        .BoolOp("SetVibration", &GameSettings::SetVibration)
        .BoolOp("SetSFX", &GameSettings::SetSFX);
    types.Register<LevelManager>()
        .Op("Restart", &LevelManager::Restart)
        .Op("NextLevel", &LevelManager::NextLevel)
        .Op("EndLevel", &LevelManager::EndLevel)
        .Op("LooseLevel", &LevelManager::LooseLevel);
    types.Register<LevelProgress>().Op("MinusCoins", &LevelProgress::MinusCoins);
}

}  // namespace game
