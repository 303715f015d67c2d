#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::physics {

// A body is named by a plain value: its world, its slot index and that slot's generation. An id
// kept after its body was removed reads as invalid instead of naming the slot's next tenant,
// and an id of one world is never valid in another, so callers may hold ids across steps and
// scene loads without owning anything.
struct BodyId {
    // Index sits in the high half and starts at one so that zero can represent "no body";
    // sorting ids then follows slot order, which keeps reports in a stable order.
    uint64_t value = 0;
    uint32_t world = 0;  // the number of the world that made it, unique in the process

    static constexpr BodyId Make(uint32_t index, uint32_t generation, uint32_t world = 0) {
        return BodyId{((uint64_t(index) + 1) << 32) | generation, world};
    }
    constexpr uint32_t Index() const { return uint32_t((value >> 32) - 1); }
    constexpr uint32_t Generation() const { return uint32_t(value); }
    constexpr uint32_t World() const { return world; }
    constexpr bool IsNone() const { return value == 0; }
    explicit constexpr operator bool() const { return value != 0; }

    friend constexpr bool operator==(BodyId, BodyId) = default;
    friend constexpr auto operator<=>(BodyId, BodyId) = default;
};

}  // namespace engine::physics

template <>
struct std::hash<engine::physics::BodyId> {
    size_t operator()(engine::physics::BodyId id) const noexcept {
        return std::hash<uint64_t>{}(id.value ^ (uint64_t(id.world) * 0x9E3779B97F4A7C15ull));
    }
};
