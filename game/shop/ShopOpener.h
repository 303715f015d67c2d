#pragma once
// The end panel's way into the shop: its button opens the level's shop, which lives in a
// template of its own.
#include "engine/core/Core.h"

namespace game {

class ShopOpener : public engine::Component {
    ENGINE_COMPONENT(ShopOpener)
public:
    void Open();
};

}  // namespace game
