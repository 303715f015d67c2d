/*
 * Resolves the handle on each call, so nothing is cached here.
 */
#include "engine/core/TemplateRef.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* TemplateRef::Get() const {
    return root.Get();
}

}  // namespace engine
