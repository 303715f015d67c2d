/*
 * Holds a tile's place in the shop and the widgets that the panel fills in; a press sends only the
 * place, and the panel decides whether that buys or wears.
 */
#include "game/shop/ShopTile.h"

#include "game/shop/HammerLook.h"
#include "game/shop/ShopPanel.h"

using namespace engine;

namespace game {

void ShopTile::Describe(FieldVisitor& v) {
    v("_shop", _shop);
    v("_index", _index, Range(0, HammerLook::kMaxId, "a place in the shop"));
    v("_background", _background);
    v("_head", _head);
    v("_handle", _handle);
    v("_label", _label);
}

void ShopTile::Press() {
    if (ShopPanel* shop = _shop.Get())
        shop->Press(_index);
}

}  // namespace game
