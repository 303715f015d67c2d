#pragma once
// Base of the drawn user-interface elements: a colour, whether it catches the pointer, and
// whether a press it catches is kept from the game (a panel's backdrop covers what lies
// behind it; a plain image that catches the pointer for a drag does not).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image;
class Text;

class Graphic : public Component {
    ENGINE_ABSTRACT_COMPONENT(Graphic)
public:
    Rgba color = Rgba::White();
    bool raycastTarget = true;
    bool blocksPresses = false;

    Graphic* AsGraphic() override { return this; }
    // The canvas drawing asks each graphic what it is every frame: a virtual call answers.
    virtual const Image* AsImage() const { return nullptr; }
    virtual const Text* AsText() const { return nullptr; }

    void Describe(FieldVisitor& v) override {
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("blocksPresses", blocksPresses);
    }
};

}  // namespace engine
