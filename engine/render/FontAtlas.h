#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

enum class FontFace { Regular, Bold };
inline constexpr int FontFaceCount = 2;

enum class TextAlign { Left, Center, Right };

// One glyph of laid-out text, in text units (1 unit = 1 pixel at the requested size), y up,
// relative to the anchor; uv in the atlas.
struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
};

// Every face the game uses, baked once into a single coverage bitmap so that all text, whatever
// its face, draws from one texture and batches together. Pure CPU: it can lay out and measure
// text without a GL context. Covers Latin-1 (U+0020..U+00FF); other characters draw as '?'.
//
// Layout anchor: horizontally the left edge, centre or right edge of each line (by TextAlign);
// vertically the middle of the whole block of lines, so text centres on the point it is put at.
// Lines are separated by '\n'. Measuring and laying out reuse one buffer: use an atlas from
// one thread at a time.
class FontAtlas {
public:
    static constexpr float BakePixelHeight = 64.0f;

    static std::unique_ptr<FontAtlas> Bake(const std::array<std::string, FontFaceCount>& facePaths,
                                           std::string& error);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Whether every character of the text has a glyph of its own (none would draw as '?').
    bool Covers(std::string_view utf8) const;
    // Width of the widest line and height of the block, at the given pixel size.
    glm::vec2 Measure(std::string_view utf8, float size, FontFace face) const;
    void Layout(std::string_view utf8, float size, FontFace face, TextAlign align,
                std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        glm::vec2 min;  // bake pixels, y up from the baseline
        glm::vec2 max;
        glm::vec2 uvMin;
        glm::vec2 uvMax;
        float advance = 0.0f;
    };
    struct Face {
        std::vector<Glyph> glyphs;  // indexed by codepoint - FirstCodepoint
        float ascent = 0.0f;        // bake pixels above the baseline
        float descent = 0.0f;       // bake pixels below it, negative
        float lineGap = 0.0f;
    };

    const Glyph& GlyphFor(const Face& face, char32_t codepoint) const;
    float LineWidth(const Face& face, std::u32string_view line) const;

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::array<Face, FontFaceCount> _faces;
    // The text being measured or laid out, decoded; kept so a drawn frame allocates nothing.
    mutable std::u32string _decoded;
};

}  // namespace engine::render
