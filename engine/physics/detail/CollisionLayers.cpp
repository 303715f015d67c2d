/*
 * Keeps one 32-bit word per layer, with bit b of word a set while the two collide; Set writes both
 * words, so Collide needs to read just one.
 */
#include "engine/physics/detail/CollisionLayers.h"

namespace engine::physics {

CollisionLayers::CollisionLayers() {
    _masks.fill(~0u);
}

bool CollisionLayers::Set(uint32_t a, uint32_t b, bool collide) {
    a = Clamp(a);
    b = Clamp(b);
    const bool before = Collide(a, b);
    if (collide) {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    } else {
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    }
    return before != collide;
}

bool CollisionLayers::Collide(uint32_t a, uint32_t b) const {
    return (_masks[Clamp(a)] >> Clamp(b)) & 1u;
}

}  // namespace engine::physics
