#include "game/shop/HammerLook.h"

using namespace engine;

namespace game {

void HammerLook::Describe(FieldVisitor& v) {
    v("_id", _id);
    v("_price", _price);
    v("_headColor", _headColor);
    v("_handleColor", _handleColor);
    v("_gripColor", _gripColor);
    v("_metalColor", _metalColor);
    v("_headShape", _headShape);
    v("_headScale", _headScale);
}

void HammerLook::Validate(Validation& check) const {
    check.InRange(_id, 0, kMaxId, "_id", "a look id");
    check.InRange(_price, 0, 1000000, "_price", "coins");
    check.Require(_headShape == "cylinder" || _headShape == "box" || _headShape == "sphere",
                  "_headShape", "\"cylinder\", \"box\" or \"sphere\", got \"" + _headShape + "\"");
    for (float s : {_headScale.x, _headScale.y, _headScale.z})
        check.InRange(s, 0.3f, 2.0f, "_headScale", "a scale");
}

}  // namespace game
