#pragma once
// Root of a screen-space canvas: its rect-transform children are drawn over the world, in
// hierarchy order (later siblings on top).
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortOrder = 0;  // -32768 to 32767: canvases drawn in this order
    void Describe(FieldVisitor& v) override { v("sortOrder", sortOrder); }
    void Validate(Validation& check) const override {
        check.InRange(sortOrder, -32768, 32767, "sortOrder", "a drawing order");
    }
};

}  // namespace engine
