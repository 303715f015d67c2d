#pragma once
// How a screenshot looks to a player with one kind of cone missing, or to one who sees only
// lightness. The dichromat simulations are the matrices of Machado, Oliveira and Fernandes,
// "A Physiologically-based Model for Simulation of Color Vision Deficiency" (IEEE TVCG 2009), at
// severity 1.0 (protanopia, deuteranopia, tritanopia), applied to linear RGB; greyscale keeps the
// relative luminance (sRGB/BT.709 weights).
#include <array>
#include <string>

#include "engine/render/Image.h"

namespace looks_test {

enum class Vision { Normal, Protan, Deutan, Tritan, Grey };
inline constexpr std::array<Vision, 5> kVisions{Vision::Normal, Vision::Protan, Vision::Deutan,
                                                Vision::Tritan, Vision::Grey};

std::string Name(Vision vision);

// sRGB components in 0..1.
struct Srgb {
    float r = 0, g = 0, b = 0;
};

Srgb Simulate(Srgb colour, Vision vision);
engine::render::Image Simulate(const engine::render::Image& image, Vision vision);

// Relative luminance (linear, 0..1) of an sRGB colour.
float Luminance(Srgb colour);
// Euclidean distance of two sRGB colours, 0 to sqrt(3).
float Distance(Srgb a, Srgb b);

}  // namespace looks_test
