#pragma once

#include <array>
#include <cstdint>

namespace engine::physics {

// Which of the 32 layers meet each other. Every pair of layers collides until told otherwise;
// the table stays symmetric. Layers outside 0..31 are treated as layer 0.
class CollisionLayers {
public:
    static constexpr uint32_t kCount = 32;

    CollisionLayers();

    // Returns whether the table changed.
    bool Set(uint32_t a, uint32_t b, bool collide);
    bool Collide(uint32_t a, uint32_t b) const;
    // The layers that meet `layer`, one bit each.
    uint32_t Mask(uint32_t layer) const { return _masks[Clamp(layer)]; }

    static uint32_t Clamp(uint32_t layer) { return layer < kCount ? layer : 0; }

private:
    std::array<uint32_t, kCount> _masks;
};

}  // namespace engine::physics
