/*
 * Adjusts the referenced transform once at the start; an empty reference leaves everything as it
 * was.
 */
#include "game/targets/ScaleToGround.h"

using namespace engine;

namespace game {

namespace {
constexpr float kScalePerHeight = 10;
}  // namespace

void ScaleToGround::Start() {
    Transform* ground = _groundToScale.Get();
    if (!ground)
        return;
    Vec3 scale = ground->LocalScale();
    // At world height 0.5 a y scale of 1 becomes 1 + 10 * 0.5 = 6.
    scale.y += kScalePerHeight * ground->Position().y;
    ground->SetLocalScale(scale);
}

}  // namespace game
