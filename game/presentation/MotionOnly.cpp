/*
 * Reads the reduced-motion option once, in Awake, and if it is set disables the pose tweens on its
 * own object.
 */
#include "game/presentation/MotionOnly.h"

#include "engine/scene3d/PoseTween.h"
#include "game/level/PlayerOptions.h"

using namespace engine;

namespace game {

void MotionOnly::Awake() {
    if (!PlayerOptions::ReducedMotion())
        return;
    for (PoseTween* tween : gameObject().GetComponents<PoseTween>())
        tween->SetEnabled(false);
}

}  // namespace game
