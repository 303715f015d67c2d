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

}  // namespace engine::data
