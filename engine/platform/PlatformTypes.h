#pragma once
// What the platform offers scenes beyond the other modules: haptic pulses.
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterPlatformTypes(ComponentRegistry& types);

}  // namespace engine
