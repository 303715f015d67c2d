#pragma once
// Stretches an object toward the ground when the scene begins: its local y scale grows by ten
// times its world height; x and z stay.
#include "engine/core/Core.h"

namespace game {

class ScaleToGround : public engine::Component {
    ENGINE_COMPONENT(ScaleToGround)
public:
    void Describe(engine::FieldVisitor& v) override { v("_groundToScale", _groundToScale); }
    void Start() override;

private:
    engine::Handle<engine::Transform> _groundToScale;
};

}  // namespace game
