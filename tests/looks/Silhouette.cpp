/*
 * Reduces an object on screen to a few numbers and compares two such sets. Measure picks out the
 * pixels that differ from the background and derives outline and shading from them. ShapeDistance
 * and PatternDistance each return the largest of their scaled differences, so one clear difference
 * is enough and small ones do not add up. Neither uses luminance or spread, which only Describe
 * reports.
 */
#include "Silhouette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ColourVision.h"

namespace looks_test {

namespace {

Srgb At(const engine::render::Image& image, int x, int y) {
    const glm::u8vec4 p = image.At(x, y);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
}

}  // namespace

Silhouette Measure(const engine::render::Image& frame, const engine::render::Image& background,
                   PixelRect r) {
    // Clipping uses the frame's size alone, so the background must be at least as large. A
    // rectangle wholly outside gives w or h of 0 and an empty result.
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, frame.width);
    r.y1 = std::min(r.y1, frame.height);
    Silhouette s;
    std::vector<uint8_t> mask;
    const int w = std::max(r.x1 - r.x0, 0), h = std::max(r.y1 - r.y0, 0);
    mask.assign(static_cast<size_t>(w) * h, 0);
    int minX = r.x1, minY = r.y1, maxX = r.x0 - 1, maxY = r.y0 - 1;
    std::vector<float> lum;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const Srgb c = At(frame, x, y);
            if (Distance(c, At(background, x, y)) < kVisibleStep)
                continue;
            mask[static_cast<size_t>(y - r.y0) * w + (x - r.x0)] = 1;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            lum.push_back(Luminance(c));
        }
    s.area = static_cast<int>(lum.size());
    // Returning here leaves every measure at 0 and keeps the divisions below from meeting a zero
    // count.
    if (s.area == 0)
        return s;
    const int bw = maxX - minX + 1, bh = maxY - minY + 1;
    s.aspect = static_cast<float>(bw) / bh;
    s.fill = static_cast<float>(s.area) / (static_cast<float>(bw) * bh);
    std::array<int, kBands> rows{}, pixels{};
    // This pass must visit pixels in the order they were pushed, and lum must stay unsorted until
    // it ends, or light would go to the wrong band.
    size_t next = 0;  // lum holds the object's pixels row by row
    for (int y = minY; y <= maxY; ++y) {
        int count = 0;
        float light = 0;
        for (int x = minX; x <= maxX; ++x)
            if (mask[static_cast<size_t>(y - r.y0) * w + (x - r.x0)]) {
                ++count;
                light += lum[next++];
            }
        // With bh = 20, rows 0 to 2 fall in band 0 and rows 3 and 4 in band 1. Below 8 rows some
        // bands get none and keep a profile of 0.
        const int band = std::min(kBands - 1, (y - minY) * kBands / bh);
        s.profile[band] += static_cast<float>(count) / bw;
        s.shade[band] += light;
        pixels[band] += count;
        ++rows[band];
    }
    float sum = 0;
    for (float l : lum)
        sum += l;
    s.luminance = sum / lum.size();
    for (int b = 0; b < kBands; ++b) {
        s.profile[b] = rows[b] ? s.profile[b] / rows[b] : 0.0f;
        // A band of mean 0.3 in an object of mean 0.2 gets 1.5. The floor of 1e-4 avoids dividing
        // by zero for a black object.
        s.shade[b] = pixels[b] ? s.shade[b] / pixels[b] / std::max(s.luminance, 1e-4f) : 0.0f;
    }
    std::sort(lum.begin(), lum.end());
    const size_t fifth = lum.size() / 5;
    float dark = 0, light = 0;
    // Under five pixels, fifth is 0, so one pixel from each end is used instead.
    for (size_t i = 0; i < std::max<size_t>(fifth, 1); ++i) {
        dark += lum[i];
        light += lum[lum.size() - 1 - i];
    }
    s.spread = (light - dark) / std::max<size_t>(fifth, 1);
    return s;
}

float ShapeDistance(const Silhouette& a, const Silhouette& b) {
    if (a.area == 0 || b.area == 0)
        return a.area == b.area ? 0.0f : 1e9f;
    // The logarithm makes the ratio count the same either way round: aspects 1.0 and 1.5 give
    // about 1.41 in both orders. The check above keeps zero aspects out of it.
    float d = std::abs(std::log(a.aspect / b.aspect)) / std::log(4.0f / 3.0f);
    d = std::max(d, std::abs(a.fill - b.fill) / 0.12f);
    for (int q = 0; q < kBands; ++q)
        d = std::max(d, std::abs(a.profile[q] - b.profile[q]) / 0.2f);
    return d;
}

float PatternDistance(const Silhouette& a, const Silhouette& b) {
    if (a.area == 0 || b.area == 0)
        return a.area == b.area ? 0.0f : 1e9f;
    float d = 0;
    for (int q = 0; q < kBands; ++q)
        d = std::max(d, std::abs(a.shade[q] - b.shade[q]) / 0.35f);
    return d;
}

float Difference(const Silhouette& a, const Silhouette& b) {
    return std::max(ShapeDistance(a, b), PatternDistance(a, b));
}

std::string Describe(const Silhouette& s) {
    char text[80];
    std::snprintf(text, sizeof text, "area %5d  aspect %.2f  fill %.2f  lum %.2f  spread %.2f",
                  s.area, s.aspect, s.fill, s.luminance, s.spread);
    std::string out = text;
    out += "  profile";
    for (float p : s.profile) {
        std::snprintf(text, sizeof text, " %.2f", p);
        out += text;
    }
    out += "  shade";
    for (float p : s.shade) {
        std::snprintf(text, sizeof text, " %.2f", p);
        out += text;
    }
    return out;
}

}  // namespace looks_test
