#include "game/presentation/MotionOnly.h"

#include "engine/scene3d/MeshRenderer.h"
#include "game/level/PlayerOptions.h"

using namespace engine;

namespace game {

void MotionOnly::Awake() {
    if (!PlayerOptions::ReducedMotion())
        return;
    for (MeshRenderer* renderer : gameObject().GetComponents<MeshRenderer>())
        renderer->SetEnabled(false);
}

}  // namespace game
