/*
 * Registers both transform types; a second call on the same registry throws std::logic_error.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes(ComponentRegistry& types) {
    types.Register<RectTransform>();
    types.Register<Transform>();
}

}  // namespace engine
