#pragma once
// What a player can tell of an object without hue: the outline it makes against what lies behind
// it and the pattern of light and dark inside that outline. An object's pixels are those of its
// screen rectangle that differ visibly from the same frame drawn without it (both frames seen
// through the same simulation), so a part the simulation melts into the floor drops out.
#include <array>
#include <string>

#include "engine/render/Image.h"

namespace looks_test {

// Pixel rectangle, top-left origin, ends exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline constexpr int kBands = 8;

struct Silhouette {
    int area = 0;      // pixels that differ from the background
    float aspect = 0;  // width over height of those pixels' bounds
    float fill = 0;    // area over the bounds' area
    // Mean row width (share of the bounds' width) in each eighth of the bounds, top first: the
    // shape's outline from head to foot.
    std::array<float, kBands> profile{};
    // Relative luminance of the object's pixels: the mean, and the spread between the darkest
    // and the lightest fifth (a band or a rim on a body makes a wide spread).
    float luminance = 0;
    float spread = 0;
    // Mean luminance of each eighth over the whole's mean: where the light and dark marks lie,
    // whatever the paint's own lightness.
    std::array<float, kBands> shade{};
};

// A pixel belongs to the object when its colour is at least this far (sRGB, Euclidean) from the
// background's: about 20 of 255 on one channel, an edge anyone sees.
inline constexpr float kVisibleStep = 0.08f;

Silhouette Measure(const engine::render::Image& frame, const engine::render::Image& background,
                   PixelRect within);

// How far apart two outlines are, in units of the smallest difference counted as telling them
// apart: a factor of 4/3 in aspect, 0.12 in fill, 0.2 of the width in any eighth of the profile. 1
// or more: the two differ in shape.
float ShapeDistance(const Silhouette& a, const Silhouette& b);
// How far apart the patterns of light and dark are: 0.35 of the mean in any eighth's shade. A
// nail painted another colour keeps its pattern.
float PatternDistance(const Silhouette& a, const Silhouette& b);
// Told apart by outline or by marking: the larger of the two.
float Difference(const Silhouette& a, const Silhouette& b);

std::string Describe(const Silhouette& s);

}  // namespace looks_test
