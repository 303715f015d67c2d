#include "game/targets/BlockMover.h"

#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void BlockMover::Describe(FieldVisitor& v) {
    v("_metresPerSecond", _metresPerSecond, Range(0, 20, "a speed"));
    v("_toMove", _toMove);
    v("_direction", _direction);
}

void BlockMover::Start() {
    // Idle until the first tap.
    _isMoving = false;
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnGameStartedEvent.Add(this, &BlockMover::OnGameStarted);
        level->OnFirstPartEndedEvent.Add(this, &BlockMover::Stop);
    }
}

void BlockMover::FixedUpdate() {
    if (!_isMoving)
        return;
    // A missing body or a failing step is skipped: the next step tries again.
    try {
        if (Rigidbody* body = _toMove.Get())
            body->MovePosition(body->Position() +
                               _direction * (_metresPerSecond * 4 * Time::Delta()));
    } catch (const std::exception&) {
    }
}

void BlockMover::Stop() {
    StartRoutine(IEFinalRun());
}

Routine BlockMover::IEFinalRun() {
    // The multiplied speed is kept: nothing moves the track again in this scene.
    _metresPerSecond *= 20;
    co_await Wait::Seconds(1);
    _isMoving = false;
}

}  // namespace game
