#pragma once

#include "engine/physics/BodyId.h"

namespace engine::physics {

// A body that began to overlap a trigger during the last step. When two triggers meet, each
// one reports the other.
struct TriggerEnter {
    BodyId trigger;
    BodyId other;

    friend constexpr bool operator==(const TriggerEnter&, const TriggerEnter&) = default;
    friend constexpr auto operator<=>(const TriggerEnter&, const TriggerEnter&) = default;
};

}  // namespace engine::physics
