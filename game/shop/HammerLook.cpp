/*
 * Names a look's fields and their limits to the engine's visitor, and checks what those ranges
 * leave open: the word for the shape and the three parts of the head scale.
 */
#include "game/shop/HammerLook.h"

using namespace engine;

namespace game {

void HammerLook::Describe(FieldVisitor& v) {
    v("_id", _id, Range(0, kMaxId, "a look id"));
    v("_price", _price, Range(0, 1000000, "coins"));
    v("_headColor", _headColor);
    v("_handleColor", _handleColor);
    v("_gripColor", _gripColor);
    v("_metalColor", _metalColor);
    v("_headShape", _headShape);
    v("_headScale", _headScale);
}

void HammerLook::Validate(Validation& check) const {
    check.Require(_headShape == "cylinder" || _headShape == "box" || _headShape == "sphere",
                  "_headShape", "\"cylinder\", \"box\" or \"sphere\", got \"" + _headShape + "\"");
    // Each axis is checked by itself, so a scale of 1, 2.5, 1 fails for its y alone.
    for (float s : {_headScale.x, _headScale.y, _headScale.z})
        check.InRange(s, 0.3f, 2.0f, "_headScale", "a scale");
}

}  // namespace game
