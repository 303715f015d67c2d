#pragma once
// Text on the canvas, DejaVu Sans, laid out in the element's rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 48;               // pixels, at most the screen's height
    std::string alignment = "center";  // left, center, right
    bool bold = false;
    // A ring of this colour around every letter keeps the text readable over any background;
    // it fades with the text (its alpha is multiplied by the text's).
    Rgba outlineColor = Rgba::Clear();
    float outlineWidth = 0;  // pixels at scale 1

    const Text* AsText() const override { return this; }

    void Describe(FieldVisitor& v) override {
        Graphic::Describe(v);
        v("text", text);
        v("fontSize", fontSize, RangeAbove(0, 2000, "pixels"));
        v("alignment", alignment);
        v("bold", bold);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth, Range(0, 40, "pixels"));
    }
    void Validate(Validation& check) const override;
};

}  // namespace engine
