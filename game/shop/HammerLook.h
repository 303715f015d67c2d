#pragma once
// One look of the hammer that the shop sells: the colours of its head, handle, grip and metal
// bands, the shape and size of its head, and its price in coins. Looks change nothing of the
// play. Each has an id of its own, which is what the player's progress remembers, so looks can
// be reordered or added without a player losing the one bought.
#include <string>

#include "engine/core/Core.h"

namespace game {

class HammerLook : public engine::Component {
    ENGINE_COMPONENT(HammerLook)
public:
    // Ids a look may have; the progress file keeps one key per id bought.
    static constexpr int kMaxId = 63;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;

    int Id() const { return _id; }
    int Price() const { return _price; }
    engine::Rgba HeadColor() const { return _headColor; }
    engine::Rgba HandleColor() const { return _handleColor; }
    engine::Rgba GripColor() const { return _gripColor; }
    engine::Rgba MetalColor() const { return _metalColor; }
    const std::string& HeadShape() const { return _headShape; }
    engine::Vec3 HeadScale() const { return _headScale; }

private:
    int _id = 0;     // 0 to kMaxId; 0 is the look every player starts with
    int _price = 0;  // coins, 0 to 1000000
    engine::Rgba _headColor = engine::Rgba::White();
    engine::Rgba _handleColor = engine::Rgba::White();
    engine::Rgba _gripColor = engine::Rgba::White();
    engine::Rgba _metalColor = engine::Rgba::White();
    std::string _headShape = "cylinder";  // cylinder, box or sphere
    engine::Vec3 _headScale{1, 1, 1};     // times the head's size in the scene, 0.3 to 2 each
};

}  // namespace game
