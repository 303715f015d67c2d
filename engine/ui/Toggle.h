#pragma once
// An on/off switch. Clicking flips it and runs onValueChanged with the new state; the
// checkmark graphic is shown only while on.
#include "engine/ui/Graphic.h"

namespace engine {

class Toggle : public Component {
    ENGINE_COMPONENT(Toggle)
public:
    BoolActionList onValueChanged;
    Handle<Graphic> checkmark;
    bool interactable = true;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);  // runs onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on);
    void Click() {
        if (interactable && IsActiveAndEnabled())
            SetIsOn(!_isOn);
    }

    void Describe(FieldVisitor& v) override {
        v("isOn", _isOn);
        v("onValueChanged", onValueChanged);
        v("checkmark", checkmark);
        v("interactable", interactable);
    }
    void Awake() override { SetIsOnWithoutNotify(_isOn); }

private:
    bool _isOn = true;
};

}  // namespace engine
