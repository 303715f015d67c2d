#include "game/GameTypes.h"

#include "game/presentation/AimCircle.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/ComboVisual.h"

namespace game {

void RegisterPresentationTypes(engine::ComponentRegistry& types) {
    types.Register<AimCircle>();
    types.Register<CameraFollower>();
    types.Register<CameraShake>();
    types.Register<ComboVisual>();
}

}  // namespace game
