/*
 * Sells the hammer looks and draws the shop. Press takes a look's place in the list, pays for it
 * if it is not owned yet, records it as chosen, has the hammer dress again and ends in Refresh.
 * The panel stores neither coins nor ownership: a redraw asks LevelProgress and PlayerProgress
 * anew. Tiles and presses both count places in the list from ReadHammerLooks, so the two agree on
 * which look is meant.
 */
#include "game/shop/ShopPanel.h"

#include "game/level/LevelProgress.h"
#include "game/level/PlayerProgress.h"
#include "game/level/Words.h"
#include "game/shop/HammerLooks.h"
#include "game/shop/HammerSkin.h"
#include "game/shop/ShopTile.h"

using namespace engine;

namespace game {

Handle<ShopPanel> ShopPanel::main;

void ShopPanel::Describe(FieldVisitor& v) {
    v("_looks", _looks);
    v("_view", _view);
    v("_tiles", _tiles);
    v("_coinsText", _coinsText);
    v("_chosenText", _chosenText);
    v("_ownedText", _ownedText);
    v("_chosenColor", _chosenColor);
    v("_ownedColor", _ownedColor);
    v("_affordableColor", _affordableColor);
    v("_tooDearColor", _tooDearColor);
}

void ShopPanel::Validate(Validation& check) const {
    check.Require(!_tiles.empty(), "_tiles", "at least one tile");
}

void ShopPanel::Start() {
    Refresh();
}

void ShopPanel::Open() {
    // Coins may have changed since the last redraw, so the tiles are brought up to date before the
    // view appears.
    Refresh();
    if (GameObject* view = _view.Get())
        view->SetActive(true);
}

void ShopPanel::Close() {
    if (GameObject* view = _view.Get())
        view->SetActive(false);
}

bool ShopPanel::IsOpen() const {
    const GameObject* view = _view.Get();
    return view && view->ActiveSelf();
}

void ShopPanel::Press(int index) {
    const auto looks = ReadHammerLooks(_looks);
    if (index < 0 || index >= static_cast<int>(looks.size()))
        return;
    const HammerLook& look = *looks[static_cast<size_t>(index)];
    // An owned look skips the payment, so putting it on again is free. A payment that fails
    // returns before anything is recorded, and the look worn stays as it was.
    if (!PlayerProgress::OwnsLook(look.Id())) {
        LevelProgress* progress = LevelProgress::main.Get();
        if (!progress || !progress->SpendCoins(look.Price()))
            return;
        PlayerProgress::AddLook(look.Id());
    }
    PlayerProgress::ChooseLook(look.Id());
    // Apply reads the chosen id back from PlayerProgress, so ChooseLook has to come first.
    if (HammerSkin* skin = HammerSkin::main.Get())
        skin->Apply();
    Refresh();
}

void ShopPanel::Refresh() {
    if (Text* coins = _coinsText.Get())
        coins->text = std::to_string(LevelProgress::Coins());
    const auto looks = ReadHammerLooks(_looks);
    for (const auto& handle : _tiles) {
        ShopTile* tile = handle.Get();
        if (!tile)
            continue;
        // With 5 looks, tiles 0 to 4 are shown and a tile with index 5 is switched off.
        const bool shown = tile->Index() < static_cast<int>(looks.size());
        tile->gameObject().SetActive(shown);
        if (shown)
            ShowTile(*tile, *looks[static_cast<size_t>(tile->Index())]);
    }
}

void ShopPanel::ShowTile(ShopTile& tile, const HammerLook& look) {
    const bool chosen = PlayerProgress::ChosenLook() == look.Id();
    const bool owned = PlayerProgress::OwnsLook(look.Id());
    if (Image* head = tile.Head()) {
        head->color = look.HeadColor();
        head->shape = look.HeadShape() == "sphere" ? "circle" : "rect";
    }
    if (Image* handle = tile.Handle())
        handle->color = look.HandleColor();
    // Chosen is tested before owned, or an owned look in use would show as merely owned. Coins
    // equal to the price are enough: 50 coins make a look of 50 affordable.
    if (Image* background = tile.Background())
        background->color = chosen                                   ? _chosenColor
                            : owned                                  ? _ownedColor
                            : LevelProgress::Coins() >= look.Price() ? _affordableColor
                                                                     : _tooDearColor;
    if (Text* label = tile.Label())
        label->text = chosen  ? Words::Translate(_chosenText)
                      : owned ? Words::Translate(_ownedText)
                              : std::to_string(look.Price());
}

}  // namespace game
