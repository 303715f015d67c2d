#include "game/hammer/ForceGradient.h"

#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void ForceGradient::Describe(FieldVisitor& v) {
    v("_targetToRotate", _targetToRotate);
    v("_baseView", _baseView);
    v("_toChangePosition", _toChangePosition);
    v.ReadOnly("_canShow", _canShow);
}

void ForceGradient::Start() {
    _canShow = true;
    if (LevelManager* level = LevelManager::main.Get())
        level->OnLevelEnd.Add(this, &ForceGradient::OnLevelEnd);
    if (Hammer* hammer = Hammer::main.Get())
        hammer->OnHammerChargingEvent.Add(this, &ForceGradient::ControlRotation);
}

void ForceGradient::ControlRotation(float t) {
    // Turned whether or not the gauge is shown, so a press shows it at the current charge.
    if (RectTransform* needle = _targetToRotate.Get())
        needle->SetLocalEulerAngles({0, 0, 90 - 180 * Mathf::Clamp01(t)});
}

void ForceGradient::ControlView() {
    GameObject* view = _baseView.Get();
    if (!_canShow || !view)
        return;
    if (Input::PointerDown()) {
        view->SetActive(true);
        const Vec2 p = Input::PointerPosition();
        // The gauge stays where the finger went down; it does not follow a moving finger.
        if (RectTransform* anchor = _toChangePosition.Get())
            anchor->SetPosition({p.x, p.y, 0});
    }
    if (Input::PointerUp() || Input::PointerCancelled())
        view->SetActive(false);
}

void ForceGradient::OnLevelEnd() {
    _canShow = false;
    if (GameObject* view = _baseView.Get())
        view->SetActive(false);
}

}  // namespace game
