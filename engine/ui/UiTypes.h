#pragma once
// The canvas and its widgets.
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterUiTypes(ComponentRegistry& types);

}  // namespace engine
