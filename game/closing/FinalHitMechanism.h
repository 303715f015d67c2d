#pragma once
// The launcher of part three: every piggy-bank coin that lands loads it a step further (a part
// turns, a spring squeezes), the last one turns its button into place, and one blow releases
// it, raising OnFinalHitEvent with how full it was.
#include "engine/core/Core.h"
#include "game/core/Signal.h"

namespace game {

class FinalHitMechanism : public engine::Component {
    ENGINE_COMPONENT(FinalHitMechanism)
public:
    static engine::Handle<FinalHitMechanism> main;

    using FinalHitEvent = Signal<float>;
    Sink<FinalHitEvent> OnFinalHitEvent{_onFinalHitEvent};

    int Coins = 0;  // coins launched by the blow: each is a body of its own
    bool hit = false;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;
    void Update() override;

    void SetMaxCount(int value) { _maxCount = value; }
    void Add();
    void ShowFinalButton();
    void Hit();

    int MaxCount() const { return _maxCount; }
    int Count() const { return _count; }
    float Percent() const { return _percent; }

private:
    // Raised by this class only; the sinks above let others connect.
    FinalHitEvent _onFinalHitEvent{"FinalHitMechanism", "OnFinalHitEvent"};

    int _maxCount = 0;
    int _count = 0;      // coins landed so far
    float _percent = 0;  // how full
    engine::Handle<engine::Transform> _toRotate;
    engine::Vec3 _maxRot;
    engine::Vec3 _hitRot;
    engine::Vec3 _startRot;
    engine::Handle<engine::Transform> _buttonTransform;
    engine::Vec3 _targetButtonRot;
    engine::Handle<engine::Transform> _box;
    engine::Handle<engine::Transform> _boxTarget;
    engine::Handle<engine::Transform> _spring;
    engine::Vec3 _targetSpringScale = engine::Vec3::One();
    engine::Vec3 _startSpringScale = engine::Vec3::One();
};

}  // namespace game
