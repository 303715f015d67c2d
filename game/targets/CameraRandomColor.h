#pragma once
// Gives each level its own sky: when the scene begins, the camera on this object gets a
// background colour picked at random from a list.
#include <vector>

#include "engine/core/Core.h"
#include "engine/scene3d/Camera.h"

namespace game {

class CameraRandomColor : public engine::Component {
    ENGINE_COMPONENT(CameraRandomColor)
public:
    engine::Handle<engine::Camera> currentCamera;

    void Describe(engine::FieldVisitor& v) override { v("_colors", _colors); }
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

    // With no colours listed the camera keeps its own.
    void SetNewColor();
    // A random entry of the list; the list must not be empty.
    engine::Rgba NewColor();

private:
    engine::RandomStream _random;
    std::vector<engine::Rgba> _colors;
};

}  // namespace game
