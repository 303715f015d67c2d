#pragma once
// A decoy striker: every hittable that enters this object's trigger volume is struck at full
// force, as if by the hammer. It leaves the hammer's own hit flag alone, so it never changes
// the hammer's miss judgement. Needs a trigger collider on its object.
#include "engine/core/Core.h"

namespace game {

class FakeHammer : public engine::Component {
    ENGINE_COMPONENT(FakeHammer)
public:
    void OnTriggerEnter(engine::Component& otherCollider) override;
};

}  // namespace game
