/*
 * Registers the platform's component type, HapticPulse, with the given registry.
 */
#include "engine/platform/PlatformTypes.h"

#include "engine/platform/HapticPulse.h"

namespace engine {

void RegisterPlatformTypes(ComponentRegistry& types) {
    types.Register<HapticPulse>();
}

}  // namespace engine
