#pragma once
// How a component reference in a file finds its component; the loader and the dumper share it
// so a dumped reference reads back as the same component.
#include "engine/core/Fields.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::data {

// The first live component of `object` (its transform comes first) that `ref` accepts.
Component* FirstAccepted(const GameObject& object, const RefType& ref);

}  // namespace engine::data
