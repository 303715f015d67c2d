#pragma once
// Text on the canvas, DejaVu Sans, laid out in the element's rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 48;               // pixels, above 0 and at most 2000 (the screen's height)
    std::string alignment = "center";  // left, center, right
    bool bold = false;

    void Describe(FieldVisitor& v) override {
        Graphic::Describe(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("bold", bold);
    }
    void Validate(Validation& check) const override;
};

}  // namespace engine
