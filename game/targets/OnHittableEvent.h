#pragma once
// Ties a strike on this object to operations of other components, through the scene data
// (the final blow's button is wired this way). Nothing is announced or removed.
#include "engine/core/Core.h"
#include "game/core/Hittable.h"

namespace game {

class OnHittableEvent : public Hittable {
    ENGINE_COMPONENT(OnHittableEvent)
public:
    void Describe(engine::FieldVisitor& v) override;
    void ApplyHammerHit(float hammerForce) override;

    engine::ActionList& OnTriggerEnterActions() { return _onTriggerEnter; }

private:
    engine::ActionList _onTriggerEnter;
};

}  // namespace game
