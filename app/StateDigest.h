#pragma once
// A fingerprint of the game at the end of a frame: the frame number, the level's counters
// (score, coin total, phase, bounces left, level clock) and the pose of every collider in the
// physics world. Traces carry it every kDigestFrames frames and recordings write it down, so a
// replay that drifts from the game it was recorded from is caught at the first digest that
// differs, not noticed (or not) many events later.
//
// Floats enter by their bits, never through formatting or arithmetic of the digest's own, so
// the digest is the same wherever the game computed the same numbers: desktop and browser alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

inline constexpr int64_t kDigestFrames = 60;

uint64_t StateDigest(engine::Engine& engine);
// Sixteen lower-case hex digits.
std::string FormatDigest(uint64_t digest);
std::optional<uint64_t> ParseDigest(std::string_view hex);

}  // namespace app
