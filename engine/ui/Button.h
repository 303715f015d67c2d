#pragma once
// A clickable element: a press and release over it (or over its children) runs onClick.
#include "engine/core/Component.h"

namespace engine {

class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    ActionList onClick;
    bool interactable = true;

    void Click() {
        if (interactable && IsActiveAndEnabled())
            onClick.Invoke();
    }
    void Describe(FieldVisitor& v) override {
        v("onClick", onClick);
        v("interactable", interactable);
    }
};

}  // namespace engine
