// Draws the home-screen icons of the web app: a hammer over a nail in a plank, on the game's
// dark wood colour, filling the square. The icons are maskable: a launcher may cut them to any
// shape that holds the circle of 80% of the side around the centre, so the whole picture stays
// inside that circle and only the background reaches the edges. Usage: nailrush-icons OUT_DIR
// SIZE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Color {
    float r, g, b;
};

// Signed distance to a box centred at (cx, cy) with half sizes (hx, hy), turned by `angle`.
float Box(float x, float y, float cx, float cy, float hx, float hy, float angle = 0) {
    float c = std::cos(angle), s = std::sin(angle);
    float dx = x - cx, dy = y - cy;
    float lx = std::fabs(c * dx + s * dy) - hx;
    float ly = std::fabs(-s * dx + c * dy) - hy;
    float outside = std::hypot(std::max(lx, 0.0f), std::max(ly, 0.0f));
    return outside + std::min(std::max(lx, ly), 0.0f);
}

// The picture is drawn on a unit square whose farthest painted point (a corner of the plank) is
// 0.51 from the centre; shrunk by this much about the centre it keeps a margin inside the
// maskable circle of radius 0.4.
constexpr float kPictureScale = 0.74f;

// The icon's colour at a point of the unit square (y down).
Color Shade(float iconX, float iconY) {
    const float x = 0.5f + (iconX - 0.5f) / kPictureScale;
    const float y = 0.5f + (iconY - 0.5f) / kPictureScale;
    Color out{0.17f, 0.11f, 0.08f};
    auto paint = [&](float distance, Color c) {
        if (distance < 0)
            out = c;
    };
    paint(Box(x, y, 0.5f, 0.78f, 0.36f, 0.07f), {0.78f, 0.55f, 0.32f});     // plank
    paint(Box(x, y, 0.5f, 0.62f, 0.025f, 0.11f), {0.72f, 0.74f, 0.78f});    // nail
    paint(Box(x, y, 0.5f, 0.515f, 0.075f, 0.018f), {0.82f, 0.84f, 0.88f});  // its head
    // The hammer comes down on the nail: its head's long axis points at the nail, the handle
    // runs off to the upper right.
    const float axis = 1.35f;
    const float handle = axis - 1.5708f;
    paint(Box(x, y, 0.655f, 0.336f, 0.2f, 0.03f, handle), {0.55f, 0.34f, 0.17f});
    paint(Box(x, y, 0.46f, 0.38f, 0.11f, 0.065f, axis), {0.25f, 0.26f, 0.3f});
    paint(Box(x, y, 0.46f, 0.38f, 0.018f, 0.068f, axis), {0.9f, 0.35f, 0.16f});
    return out;
}

bool Write(const std::string& dir, int size) {
    constexpr int kSamples = 4;  // per axis, for smooth edges
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 3);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Color sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Color c = Shade((px + (sx + 0.5f) / kSamples) / size,
                                    (py + (sy + 0.5f) / kSamples) / size);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const float n = kSamples * kSamples;
            unsigned char* p = &pixels[(static_cast<size_t>(py) * size + px) * 3];
            p[0] = static_cast<unsigned char>(std::lround(255 * sum.r / n));
            p[1] = static_cast<unsigned char>(std::lround(255 * sum.g / n));
            p[2] = static_cast<unsigned char>(std::lround(255 * sum.b / n));
        }
    }
    std::string path = dir + "/icon-" + std::to_string(size) + ".png";
    if (!stbi_write_png(path.c_str(), size, size, 3, pixels.data(), size * 3)) {
        std::fprintf(stderr, "nailrush-icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: nailrush-icons OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 16 || size > 4096) {
            std::fprintf(stderr, "nailrush-icons: size %s is not between 16 and 4096\n", argv[i]);
            return 2;
        }
        if (!Write(argv[1], size))
            return 1;
    }
    return 0;
}
