/*
 * Registers the closing parts' components with the engine's registry and binds names to the few
 * methods that action lists may call.
 */
#include "game/GameTypes.h"

#include "game/closing/BonusPlatform.h"
#include "game/closing/BonusScene.h"
#include "game/closing/BounceHittable.h"
#include "game/closing/FinalHitCoinsCreator.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/closing/HammerOffset.h"
#include "game/closing/LevelResultView.h"
#include "game/closing/PartThreeMain.h"
#include "game/closing/PartTwoHint.h"
#include "game/closing/PartTwoMain.h"

namespace game {

void RegisterClosingTypes(engine::ComponentRegistry& types) {
    types.Register<BonusPlatform>();
    types.Register<BonusScene>();
    types.Register<BounceHittable>();
    types.Register<FinalHitCoinsCreator>();
    // The final blow reaches the launcher through a hittable's action list.
    types.Register<FinalHitMechanism>()
        .Op("Hit", &FinalHitMechanism::Hit)
        .Op("Add", &FinalHitMechanism::Add)
        .Op("ShowFinalButton", &FinalHitMechanism::ShowFinalButton);
    // StartAnimation also answers LevelManager's OnSecondPartEndedEvent, and every call starts its
    // own payout routine, so one trigger per level is enough.
    types.Register<FinalPigCoinsAnimation>().Op("StartAnimation",
                                                &FinalPigCoinsAnimation::StartAnimation);
    types.Register<HammerOffset>();
    types.Register<LevelResultView>();
    types.Register<PartThreeMain>();
    types.Register<PartTwoHint>();
    types.Register<PartTwoMain>()
        .Op("StartMoving", &PartTwoMain::StartMoving)
        .Op("Create", &PartTwoMain::Create);
}

}  // namespace game
