/*
 * Finds the camera on its own object at Start and gives it a background drawn from the list.
 */
#include "game/targets/CameraRandomColor.h"

using namespace engine;

namespace game {

void CameraRandomColor::Start() {
    currentCamera = GetComponent<Camera>();
    SetNewColor();
}

void CameraRandomColor::SetNewColor() {
    Camera* camera = currentCamera.Get();
    if (camera && !_colors.empty())
        camera->backgroundColor = NewColor();
}

// SetNewColor tests for an empty list before calling this.
Rgba CameraRandomColor::NewColor() {
    int i = _random->Range(0, static_cast<int>(_colors.size()));
    return _colors.at(static_cast<size_t>(i));
}

}  // namespace game
