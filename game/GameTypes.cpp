/*
 * Fills a registry with the component types a scene may name, the engine modules' first and then
 * the game's own, folder by folder.
 */
#include "game/GameTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/UiTypes.h"

namespace game {

void RegisterSceneTypes(engine::ComponentRegistry& types) {
    engine::RegisterPhysicsTypes(types);
    engine::RegisterPlatformTypes(types);
    engine::RegisterScene3dTypes(types);
    engine::RegisterUiTypes(types);
    RegisterGameTypes(types);
}

// Adds none of the engine modules' types; a registry that needs both goes through
// RegisterSceneTypes.
void RegisterGameTypes(engine::ComponentRegistry& types) {
    RegisterCoreTypes(types);
    RegisterHammerTypes(types);
    RegisterTargetTypes(types);
    RegisterClosingTypes(types);
    RegisterLevelTypes(types);
    RegisterPresentationTypes(types);
    RegisterShopTypes(types);
}

}  // namespace game
