#include "game/closing/PartTwoHint.h"

#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void PartTwoHint::Describe(FieldVisitor& v) {
    v("_hintView", _hintView);
    v("_idleDelay", _idleDelay, Range(0.5f, 60, "seconds"));
    v.ReadOnly("_watching", _watching);
}

void PartTwoHint::Start() {
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnFirstPartEndedEvent.Add(this, &PartTwoHint::Begin);
        level->OnSecondPartEndedEvent.Add(this, &PartTwoHint::Stop);
        level->OnLevelEnd.Add(this, &PartTwoHint::Stop);
        level->OnLevelLoose.Add(this, &PartTwoHint::Stop);
    }
    // A release counts as much as a press: the idle wait runs from the last strike.
    if (Hammer* hammer = Hammer::main.Get())
        hammer->OnHammerDefaultHitEvent.Add(this, &PartTwoHint::ResetIdle);
}

void PartTwoHint::Update() {
    if (!_watching)
        return;
    // Presses the user interface claimed (the switches) are not strikes and do not count.
    if (Input::PointerHeld()) {
        ResetIdle();
        return;
    }
    _idleTime += Time::Delta();
    if (_idleTime >= _idleDelay)
        SetHintShown(true);
}

void PartTwoHint::Begin() {
    // A level decided in part one (nothing does that today) keeps its panel alone on screen.
    if (LevelManager* level = LevelManager::main.Get(); level && level->IsLevelOver())
        return;
    _watching = true;
    _idleTime = 0;
}

void PartTwoHint::Stop() {
    _watching = false;
    SetHintShown(false);
}

void PartTwoHint::ResetIdle() {
    _idleTime = 0;
    if (_watching)
        SetHintShown(false);
}

void PartTwoHint::SetHintShown(bool shown) {
    if (GameObject* hint = _hintView.Get(); hint && hint->ActiveSelf() != shown)
        hint->SetActive(shown);
}

}  // namespace game
