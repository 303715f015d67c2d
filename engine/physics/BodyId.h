#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::physics {

// A body is named by a plain value: its slot index and that slot's generation packed together.
// An id kept after its body was removed reads as invalid instead of naming the slot's next
// tenant, so callers may hold ids across steps without owning anything.
struct BodyId {
    // Index sits in the high half and starts at one so that zero can represent "no body";
    // sorting ids then follows slot order, which keeps reports in a stable order.
    uint64_t value = 0;

    static constexpr BodyId Make(uint32_t index, uint32_t generation) {
        return BodyId{((uint64_t(index) + 1) << 32) | generation};
    }
    constexpr uint32_t Index() const { return uint32_t((value >> 32) - 1); }
    constexpr uint32_t Generation() const { return uint32_t(value); }
    constexpr bool IsNone() const { return value == 0; }
    explicit constexpr operator bool() const { return value != 0; }

    friend constexpr bool operator==(BodyId, BodyId) = default;
    friend constexpr auto operator<=>(BodyId, BodyId) = default;
};

}  // namespace engine::physics

template <>
struct std::hash<engine::physics::BodyId> {
    size_t operator()(engine::physics::BodyId id) const noexcept {
        return std::hash<uint64_t>{}(id.value);
    }
};
