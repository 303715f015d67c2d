#pragma once
// The looks on sale, in the shop's order: the children of one template root, each carrying a
// HammerLook. Read from the template itself (nothing is cloned), by the shop and by the hammer
// that wears the chosen look.
#include <vector>

#include "engine/core/Core.h"
#include "game/shop/HammerLook.h"

namespace game {

// The looks of `looks`' root, in order; a look whose id came earlier is left out.
std::vector<const HammerLook*> ReadHammerLooks(const engine::TemplateRef& looks);

// The look with `id`, else the first one; null when there are none.
const HammerLook* FindHammerLook(const std::vector<const HammerLook*>& looks, int id);

}  // namespace game
