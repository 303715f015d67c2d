/*
 * Enters the presentation components in the registry it is given, one call for each type.
 */
#include "game/GameTypes.h"

#include "game/presentation/AimCircle.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/ComboVisual.h"
#include "game/presentation/FirstLesson.h"
#include "game/presentation/GameEventActions.h"
#include "game/presentation/MotionOnly.h"
#include "game/presentation/SceneSFX.h"

namespace game {

void RegisterPresentationTypes(engine::ComponentRegistry& types) {
    types.Register<AimCircle>();
    types.Register<CameraFollower>();
    types.Register<CameraShake>();
    types.Register<ComboVisual>();
    types.Register<FirstLesson>();
    types.Register<GameEventActions>();
    types.Register<MotionOnly>();
    // Two operations share the name "Play": the plain one takes no value, and the bool one goes to
    // PlayForToggle, which drops its argument and calls Play.
    types.Register<SceneSFX>().Op("Play", &SceneSFX::Play).BoolOp("Play", &SceneSFX::PlayForToggle);
}

}  // namespace game
