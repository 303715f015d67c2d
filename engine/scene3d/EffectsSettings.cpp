/*
 * Scales a burst's particle count by the player's share.
 */
#include "engine/scene3d/EffectsSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

int EffectsSettings::ParticlesFor(int count) const {
    const float share = std::clamp(particleShare, 0.0f, 1.0f);
    if (share >= 1.0f || count <= 0)
        return count;
    // Rounding up: 12 particles at 0.3 make 3.6, so 4.
    return std::min(count, static_cast<int>(std::ceil(static_cast<float>(count) * share)));
}

}  // namespace engine
