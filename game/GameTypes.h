#pragma once
// The component types of the game, one function per folder, and the whole set a game scene
// may name. The program and the tests call RegisterSceneTypes once for each engine they set up.
#include "engine/core/ComponentRegistry.h"

namespace game {

// The engine modules' types (physics, 3D scene, user interface) and all of the game's.
void RegisterSceneTypes(engine::ComponentRegistry& types);
// The game's own types.
void RegisterGameTypes(engine::ComponentRegistry& types);

void RegisterCoreTypes(engine::ComponentRegistry& types);
void RegisterHammerTypes(engine::ComponentRegistry& types);
void RegisterTargetTypes(engine::ComponentRegistry& types);
void RegisterClosingTypes(engine::ComponentRegistry& types);
void RegisterLevelTypes(engine::ComponentRegistry& types);
void RegisterPresentationTypes(engine::ComponentRegistry& types);
void RegisterShopTypes(engine::ComponentRegistry& types);

}  // namespace game
