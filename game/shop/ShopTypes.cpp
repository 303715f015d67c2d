/*
 * Registers the shop's components and gives some of them named operations; the name is a string of
 * its own, so renaming a method does not change it.
 */
#include "game/GameTypes.h"

#include "game/shop/HammerLook.h"
#include "game/shop/HammerSkin.h"
#include "game/shop/ShopOpener.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopTile.h"

namespace game {

void RegisterShopTypes(engine::ComponentRegistry& types) {
    types.Register<HammerLook>();
    types.Register<HammerSkin>();
    types.Register<ShopOpener>().Op("Open", &ShopOpener::Open);
    types.Register<ShopPanel>().Op("Open", &ShopPanel::Open).Op("Close", &ShopPanel::Close);
    types.Register<ShopTile>().Op("Press", &ShopTile::Press);
}

}  // namespace game
