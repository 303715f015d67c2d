#pragma once
// Colliders, rigid bodies and the per-scene physics settings.
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsTypes(ComponentRegistry& types);

}  // namespace engine
