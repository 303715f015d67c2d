#pragma once
// Root of a screen-space canvas: its rect-transform children are drawn over the world, in
// hierarchy order (later siblings on top).
#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortOrder = 0;
    void Describe(FieldVisitor& v) override { v("sortOrder", sortOrder); }
};

}  // namespace engine
