#pragma once
// Cameras and what they draw in the 3D world.
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterScene3dTypes(ComponentRegistry& types);

}  // namespace engine
