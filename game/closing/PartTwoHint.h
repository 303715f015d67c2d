#pragma once
// Part two has no timer: a player who stops striking would wait at the springs for ever. After
// a few seconds without a press the strike hint comes back; the next press hides it again.
// It watches from the end of part one to the end of part two, or until the level is decided.
#include "engine/core/Core.h"

namespace game {

class PartTwoHint : public engine::Component {
    ENGINE_COMPONENT(PartTwoHint)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    bool Watching() const { return _watching; }

private:
    engine::Handle<engine::GameObject> _hintView;
    float _idleDelay = 4;  // seconds without a press before the hint shows

    bool _watching = false;
    float _idleTime = 0;

    void Begin();
    void Stop();
    void ResetIdle();
    void SetHintShown(bool shown);
};

}  // namespace game
