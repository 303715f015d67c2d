#pragma once
// Utils: the game's helpers under one name, as game code calls them. The timed ones (tweens,
// delayed calls, the background scene load) are Tweens, the synchronous ones UtilsHelpers;
// each half can be included on its own.
#include "game/core/Tweens.h"
#include "game/core/UtilsHelpers.h"

namespace game {

class Utils : public Tweens, public UtilsHelpers {
public:
    Utils() = delete;
};

}  // namespace game
