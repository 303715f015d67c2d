#pragma once
// Draws its object as a lit primitive of unit size (scaled by the transform): a box 1 x 1 x 1,
// a cylinder 1 across and 2 high along y, a sphere 1 across, or a quad 1 x 1 facing -z.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene3d/Material.h"

namespace engine {

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::string primitive = "box";  // box, cylinder, sphere, quad
    Material material;              // this renderer's own

    void Describe(FieldVisitor& v) override;
    void Validate(Validation& check) const override;
    void Awake() override;

private:
    // Scene data sets the material's starting colours through these.
    Rgba _color = Rgba::White();
    Rgba _emission = Rgba::Clear();
};

}  // namespace engine
