#pragma once
// A nail (and the base of the bonus object): a strike harder than its threshold drives it in,
// any other strike fails. Either way it runs its own actions, reports to the hammer, and then
// stops being a target.
#include "engine/core/Core.h"
#include "game/core/Hittable.h"

namespace game {

class HittableWithForce : public Hittable {
    ENGINE_COMPONENT(HittableWithForce)
public:
    void Describe(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    void ApplyHammerHit(float hammerForce) override;
    // The verdicts, each with its own actions. Not the hammer's DefaultHit, its miss judgement:
    // this one runs the object's actions for any strike.
    virtual void GoodHit();
    virtual void BadHit();
    virtual void DefaultHit();

    float GoodForce() const { return _goodForce; }
    void SetGoodForce(float force) { _goodForce = force; }
    engine::ActionList& DefaultEvent() { return _defaultEvent; }
    engine::ActionList& GoodBeatEvent() { return _goodBeatEvent; }
    engine::ActionList& BadBeatEvent() { return _badBeatEvent; }

private:
    float _goodForce = 0.5f;  // share of the full charge to beat
    engine::ActionList _defaultEvent;
    engine::ActionList _goodBeatEvent;
    engine::ActionList _badBeatEvent;
    // Struck: the component goes at the end of this frame. Until then a second contact in the
    // same frame is judged again, as a nail struck twice in one step should be.
    bool _removalPending = false;
};

}  // namespace game
