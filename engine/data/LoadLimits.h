#pragma once
// Bounds on what one scene or template file can ask of the loader, so that no file, however it
// is written, makes the game read without end, recurse deeper than its stack allows or build a
// hierarchy the engine walks too slowly. assets/README.md lists them for people writing files.
#include <cstddef>

namespace engine::data {

// A scene or template file; the shipped level is a few dozen kilobytes.
inline constexpr size_t kMaxSceneFileBytes = 16u << 20;
// A sound file named by a scene; the shipped sounds are short effects.
inline constexpr size_t kMaxSoundFileBytes = 32u << 20;
// Lists and objects inside each other in one file; the format itself needs about ten.
inline constexpr int kMaxJsonDepth = 64;
// Templates that use templates that use templates...; the shipped ones go three deep.
inline constexpr int kMaxTemplateNesting = 32;
// Parents above an object of one file; the shipped scenes go about eight deep.
inline constexpr int kMaxObjectDepth = 1000;

// A placement read from a scene file. Within these, everything the engine works out from it
// down a hierarchy of kMaxObjectDepth rect transforms (sizes, rectangles, anchored positions)
// stays finite, so a dump of any loaded scene loads again.
// A transform's position and a rect's size and anchored position: world units or pixels.
inline constexpr float kMaxPlacement = 1e6f;
// A transform's Euler angles in degrees: a hundred turns either way.
inline constexpr float kMaxDegrees = 36000;
// A transform's scale along each axis, either way (the shipped scenes go to a few hundred).
inline constexpr float kMaxScale = 1e5f;
// A rect's anchors are fractions of its parent's rectangle, as an editor sets them; its pivot
// is a fraction of its own and may lie outside it.
inline constexpr float kMinAnchor = 0, kMaxAnchor = 1;
inline constexpr float kMaxPivot = 100;

}  // namespace engine::data
