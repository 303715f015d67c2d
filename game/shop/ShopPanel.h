#pragma once
// The shop of hammer looks: a tile per look with its colours and its price, the coin total,
// and a way back. A tap on a look the player owns puts it on; on one they can pay for, buys
// and puts it on; on one they cannot yet pay for, does nothing. What is bought and chosen goes
// into the player's progress, which is kept between launches. Opened from the end panel.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ShopTile;
class HammerLook;

class ShopPanel : public engine::Component {
    ENGINE_COMPONENT(ShopPanel)
public:
    static engine::Handle<ShopPanel> main;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Awake() override { main = this; }
    void Start() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // A tap on the tile of look number `index` (in the looks' order).
    void Press(int index);
    // Shows every tile as the player's coins and looks stand now.
    void Refresh();

private:
    void ShowTile(ShopTile& tile, const HammerLook& look);

    engine::TemplateRef _looks;
    // What Open shows and Close hides; the panel itself stays awake to be found.
    engine::Handle<engine::GameObject> _view;
    std::vector<engine::Handle<ShopTile>> _tiles;
    engine::Handle<engine::Text> _coinsText;
    std::string _chosenText = "IN USE";
    std::string _ownedText = "OWNED";
    engine::Rgba _chosenColor = engine::Rgba::White();      // the tile of the look worn
    engine::Rgba _ownedColor = engine::Rgba::White();       // a look bought, not worn
    engine::Rgba _affordableColor = engine::Rgba::White();  // a look the coins pay for
    engine::Rgba _tooDearColor = engine::Rgba::White();     // a look the coins do not pay for yet
};

}  // namespace game
