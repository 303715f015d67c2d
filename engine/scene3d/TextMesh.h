#pragma once
// Text drawn in the world, in its object's xy plane, facing -z.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TextMesh : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    Rgba color = Rgba::White();
    float characterSize = 1;  // world units per line height, above 0 and at most 100
    std::string alignment = "center";

    void Describe(FieldVisitor& v) override {
        v("text", text);
        v("color", color);
        v("characterSize", characterSize);
        v("alignment", alignment);
    }
    void Validate(Validation& check) const override {
        check.AboveUpTo(characterSize, 0.0f, 100.0f, "characterSize", "world units");
    }
};

}  // namespace engine
