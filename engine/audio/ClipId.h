#pragma once

#include <cstdint>

namespace engine {

// A loaded sound clip, as a plain value. Zero means "no clip" so that a failed load, a silent
// device and a default-constructed field all read the same way and can be played harmlessly.
struct ClipId {
    std::uint32_t value = 0;

    bool IsValid() const { return value != 0; }
    friend bool operator==(ClipId, ClipId) = default;
};

}  // namespace engine
