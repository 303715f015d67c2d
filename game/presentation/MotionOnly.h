#pragma once
// A look that is only motion: a flash or a pulse that a player who asked for less motion
// should not be shown. While reduced motion is on, the object's renderers stay switched off
// (its tweens may still run; nothing of them is drawn). Never anything the game plays by.
#include "engine/core/Core.h"

namespace game {

class MotionOnly : public engine::Component {
    ENGINE_COMPONENT(MotionOnly)
public:
    void Awake() override;
};

}  // namespace game
