/*
 * Passes Open on to the shop held in ShopPanel::main, if there is one.
 */
#include "game/shop/ShopOpener.h"

#include "game/shop/ShopPanel.h"

namespace game {

void ShopOpener::Open() {
    if (ShopPanel* shop = ShopPanel::main.Get())
        shop->Open();
}

}  // namespace game
