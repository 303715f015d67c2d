#pragma once
// Drives the track's kinematic body in a fixed direction from the first tap; at the end of
// part one it races off twenty times faster for a second and halts.
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class BlockMover : public engine::Component {
    ENGINE_COMPONENT(BlockMover)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    // Starts the final run.
    void Stop();

    bool IsMoving() const { return _isMoving; }

private:
    // The body travels 4 x this x |_direction| m/s.
    float _metresPerSecond = 1;
    engine::Handle<engine::Rigidbody> _toMove;
    engine::Vec3 _direction;  // not normalised: its length scales the speed
    bool _isMoving = true;

    void OnGameStarted() { _isMoving = true; }
    engine::Routine IEFinalRun();
};

}  // namespace game
