/*
 * Turns sRGB colours and whole images into what a given vision sees. A dichromat simulation
 * decodes the colour to linear RGB, multiplies it by one matrix and encodes it again, while
 * greyscale puts the colour's luminance in all three channels. The image overload runs the
 * single-colour one pixel by pixel.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace looks_test {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado et al. 2009, severity 1.0: rows give the simulated linear R, G and B.
constexpr Matrix kProtan{{{0.152286f, 1.052583f, -0.204868f},
                          {0.114503f, 0.786281f, 0.099216f},
                          {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeutan{{{0.367322f, 0.860646f, -0.227968f},
                          {0.280085f, 0.672501f, 0.047413f},
                          {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritan{{{1.255528f, -0.076749f, -0.178779f},
                          {-0.078411f, 0.930809f, 0.147602f},
                          {0.004733f, 0.691367f, 0.303900f}}};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
    // Some matrix entries are negative or above 1, so a product can leave 0..1. Pure red under
    // kTritan gives 1.2555 linear red, which unclamped would encode to about 1.105, round to 282
    // and wrap to 26 in a byte.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Each matrix row sums to about 1, so a grey comes out as nearly the same grey.
Srgb Apply(const Matrix& m, Srgb c) {
    const float l[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = ToSrgb(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return {out[0], out[1], out[2]};
}

}  // namespace

std::string Name(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal";
        case Vision::Protan:
            return "protanopia";
        case Vision::Deutan:
            return "deuteranopia";
        case Vision::Tritan:
            return "tritanopia";
        case Vision::Grey:
            return "greyscale";
    }
    return "?";
}

float Luminance(Srgb c) {
    return 0.2126f * ToLinear(c.r) + 0.7152f * ToLinear(c.g) + 0.0722f * ToLinear(c.b);
}

float Distance(Srgb a, Srgb b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Srgb Simulate(Srgb colour, Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return colour;
        case Vision::Protan:
            return Apply(kProtan, colour);
        case Vision::Deutan:
            return Apply(kDeutan, colour);
        case Vision::Tritan:
            return Apply(kTritan, colour);
        case Vision::Grey: {
            // Luminance is linear, so it is encoded before it becomes a component: pure red has
            // 0.2126 and turns into a grey of about 0.50.
            const float y = ToSrgb(Luminance(colour));
            return {y, y, y};
        }
    }
    return colour;
}

engine::render::Image Simulate(const engine::render::Image& image, Vision vision) {
    engine::render::Image out = image;
    // Testing i + 3 keeps an empty buffer from underflowing the unsigned size. Alpha, the fourth
    // byte, stays as copied.
    for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        uint8_t* p = &out.rgba[i];
        const Srgb s = Simulate(Srgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, vision);
        p[0] = static_cast<uint8_t>(std::lround(s.r * 255));
        p[1] = static_cast<uint8_t>(std::lround(s.g * 255));
        p[2] = static_cast<uint8_t>(std::lround(s.b * 255));
    }
    return out;
}

}  // namespace looks_test
