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
    float characterSize = 1;  // world units per line height
    std::string alignment = "center";

    void Describe(FieldVisitor& v) override {
        v("text", text);
        v("color", color);
        v("characterSize", characterSize, RangeAbove(0, 100, "world units"));
        v("alignment", alignment);
    }
};

}  // namespace engine
