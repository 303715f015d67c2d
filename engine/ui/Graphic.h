#pragma once
// Base of the drawn user-interface elements: a colour and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
    ENGINE_ABSTRACT_COMPONENT(Graphic)
public:
    Rgba color = Rgba::White();
    bool raycastTarget = true;

    void Describe(FieldVisitor& v) override {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace engine
