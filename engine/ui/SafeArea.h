#pragma once
// Keeps its rect transform on the screen's safe area (Screen::SafeArea): what sits under it is
// anchored to the part of the glass no notch, rounded corner or system bar covers, while the
// canvas around it still fills the whole screen. Its parent's rectangle must be the whole screen
// (a canvas, or an element stretched over one); the screen fitting sets its anchors, size and
// position, so those in the scene file are overwritten.
#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Component {
    ENGINE_COMPONENT(SafeArea)
public:
    void Describe(FieldVisitor&) override {}
};

}  // namespace engine
