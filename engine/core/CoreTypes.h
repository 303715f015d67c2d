#pragma once
// The transforms every object carries; the engine registers them itself.
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterCoreTypes(ComponentRegistry& types);

}  // namespace engine
