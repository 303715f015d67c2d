/*
 * Resolves a component reference to the first component that is not destroyed and fits the
 * reference's type, or null.
 */
#include "engine/data/ComponentLookup.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::data {

Component* FirstAccepted(const GameObject& object, const RefType& ref) {
    for (auto& c : object.Components())
        if (!c->IsDestroyed() && ref.accepts(c.get()))
            return c.get();
    return nullptr;
}

}  // namespace engine::data
