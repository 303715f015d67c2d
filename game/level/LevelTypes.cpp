/*
 * Tells the engine's component registry about the level's components and, for five of them, which
 * methods can be reached by a string name.
 */
#include "game/GameTypes.h"

#include "game/level/AnalyticsApi.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/SceneWords.h"
#include "game/level/SettingsMenu.h"
#include "game/level/SettingsPanel.h"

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
    types.Register<SceneWords>();
    types.Register<SettingsMenu>().Op("Open", &SettingsMenu::Open);
    // BoolOp carries the switches, which take the new state; Op carries NextLanguage and Close,
    // which take nothing. The strings are separate from the C++ names, so renaming a method does
    // not rename its operation, and changing a string breaks whatever looks it up.
    types.Register<SettingsPanel>()
        .BoolOp("SetSFX", &SettingsPanel::SetSFX)
        .BoolOp("SetVibration", &SettingsPanel::SetVibration)
        .BoolOp("SetTapToCharge", &SettingsPanel::SetTapToCharge)
        .BoolOp("SetReducedMotion", &SettingsPanel::SetReducedMotion)
        .BoolOp("SetLargeText", &SettingsPanel::SetLargeText)
        .Op("NextLanguage", &SettingsPanel::NextLanguage)
        .Op("Close", &SettingsPanel::Close);
}

}  // namespace game
