#pragma once
// A trigger volume at the end of the track: whatever enters it is destroyed, so pieces that
// rode past the hammer do not pile up for the rest of the level.
#include "engine/core/Core.h"

namespace game {

class Destroyer : public engine::Component {
    ENGINE_COMPONENT(Destroyer)
public:
    // Only the object carrying the entering collider (and its children) goes, never its
    // parent: a block loses the piece that entered, not its other pieces.
    void OnTriggerEnter(engine::Component& otherCollider) override;
};

}  // namespace game
