#include "engine/scene3d/SpawnEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void SpawnEffect::Spawn() {
    if (effect.Empty())
        return;
    // Upright whatever the object's own turn: effects rise and fall along the world's y.
    GameObject* copy = scene().Instantiate(effect, transform().Position(), Quat(), nullptr);
    if (copy)
        scene().Destroy(copy, lifetime);
}

}  // namespace engine
