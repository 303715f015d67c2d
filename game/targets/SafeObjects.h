#pragma once
// Something that should not be struck: every strike is reported as a safe hit (a bad word),
// and the object stays, ready to be struck again. `_hitEvent` is the scene's say in how such a
// strike looks and sounds; it runs at the contact, before the report.
#include "engine/core/Core.h"
#include "game/core/Hittable.h"

namespace game {

class SafeObjects : public Hittable {
    ENGINE_COMPONENT(SafeObjects)
public:
    void Describe(engine::FieldVisitor& v) override {
        Hittable::Describe(v);
        v("_hitEvent", _hitEvent);
    }
    void ApplyHammerHit(float hammerForce) override;

private:
    engine::ActionList _hitEvent;
};

}  // namespace game
