#pragma once
// One look's tile in the shop: a small hammer drawn in the look's colours and shape, and its
// price or whether it is owned or worn. Its button's tap goes to the shop.
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ShopPanel;

class ShopTile : public engine::Component {
    ENGINE_COMPONENT(ShopTile)
public:
    void Describe(engine::FieldVisitor& v) override;

    void Press();

    int Index() const { return _index; }
    engine::Image* Background() const { return _background.Get(); }
    engine::Image* Head() const { return _head.Get(); }
    engine::Image* Handle() const { return _handle.Get(); }
    engine::Text* Label() const { return _label.Get(); }

private:
    engine::Handle<ShopPanel> _shop;
    int _index = 0;  // which look of the shop's, 0 to 63
    engine::Handle<engine::Image> _background;
    engine::Handle<engine::Image> _head;
    engine::Handle<engine::Image> _handle;
    engine::Handle<engine::Text> _label;
};

}  // namespace game
