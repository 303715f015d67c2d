#pragma once
// A filled shape on the canvas. fillMethod "none" draws it whole; "horizontal" fills from the
// left, "vertical" from the bottom, "radial" clockwise from the top, by fillAmount (0..1).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    std::string shape = "rect";       // rect, circle, ring
    std::string fillMethod = "none";  // none, horizontal, vertical, radial
    float fillAmount = 1;

    const Image* AsImage() const override { return this; }

    void Describe(FieldVisitor& v) override {
        Graphic::Describe(v);
        v("shape", shape);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
    }
    void Validate(Validation& check) const override;
};

}  // namespace engine
