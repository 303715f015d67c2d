#pragma once
// A look that is only motion: a flash or a pulse that a player who asked for less motion
// should not be shown. While reduced motion is on, the object's pose tweens stay switched off,
// so it keeps the pose it rests in (a golden nail's halo stays a plain ring and never pulses).
// Never anything the game plays by.
#include "engine/core/Core.h"

namespace game {

class MotionOnly : public engine::Component {
    ENGINE_COMPONENT(MotionOnly)
public:
    void Awake() override;
};

}  // namespace game
