/*
 * Bakes the glyphs of several font faces into one texture and lays text out as quads that sample
 * it. Baking reads every font file, packs all faces into an atlas of growing height, then turns
 * stb's metrics and boxes into y-up glyph records at one bake size. Measuring and layout work in
 * bake-size units and scale the result to the size asked for. Both decode into a buffer the atlas
 * keeps, which even const calls rewrite, so two threads must not use one atlas at the same time.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "engine/core/FileRead.h"

namespace engine::render {
namespace {

// The range runs from the space, 32, up to 255, and a glyph's index is its codepoint less 32: 'A',
// 65, is glyph 33. GlyphFor and the packing must agree on this.
constexpr int FirstCodepoint = 32;
constexpr int CodepointCount = 256 - FirstCodepoint;
constexpr int AtlasWidth = 1024;
// Wide enough padding that the smaller mip levels of one glyph do not bleed into the next.
constexpr int GlyphPadding = 4;

// The faces the game ships with are under a megabyte each.
constexpr size_t kMaxFontBytes = 64u << 20;

// Only a regular file is read, so a path that names a FIFO or a device cannot stall the start.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::string text;
    const engine::FileRead read = engine::ReadFileBounded(path, kMaxFontBytes, text);
    const std::string prefix = "cannot read font file '" + path + "': ";
    switch (read.status) {
        case engine::FileRead::Status::Read:
            break;
        case engine::FileRead::Status::Folder:
        case engine::FileRead::Status::NotRegular:
            error = prefix + "it is not a regular file";
            return false;
        case engine::FileRead::Status::TooLarge:
            error = prefix + "it is larger than the limit of " + std::to_string(kMaxFontBytes) +
                    " bytes";
            return false;
        case engine::FileRead::Status::Missing:
        case engine::FileRead::Status::Unreadable:
            error = prefix + std::strerror(read.error);
            return false;
    }
    if (text.empty()) {
        error = prefix + "it is empty";
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

// Bytes in the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    // 0xF0 to 0xF7 start four bytes. The bytes left over, continuation bytes 0x80 to 0xBF and 0xF8
    // upward, give 0.
    return (lead >> 3) == 0x1E ? 4 : 0;
}

// Decodes UTF-8 leniently: a malformed byte becomes U+FFFD instead of failing the whole text.
// Into `out`, whose storage is kept: text is laid out every drawn frame.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = SequenceLength(lead) - 1;
        // A sequence cut off by the end of the text is handled like a bad lead byte, one U+FFFD
        // and one byte forward, so the loop below never reads past the end.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask drops the lead's length bits: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
        char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        out.push_back(valid ? codepoint : U'\uFFFD');
        // After a malformed sequence only its lead is skipped, so a good character behind it
        // survives: C3 41 gives U+FFFD and then 'A'.
        i += valid ? extra + 1 : 1;
    }
}

size_t LineCount(std::u32string_view text) {
    return size_t(std::count(text.begin(), text.end(), U'\n')) + 1;
}

// Calls f with each line, separated by '\n', in order.
template <class F>
void ForEachLine(std::u32string_view rest, F&& f) {
    for (size_t newline = rest.find(U'\n'); newline != std::u32string_view::npos;
         newline = rest.find(U'\n')) {
        f(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
    }
    // What follows the last newline is a line even when empty, which matches LineCount: "a\n" has
    // two lines and an empty text has one.
    f(rest);
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::array<std::string, FontFaceCount>& facePaths,
                                           std::string& error) {
    // Held until the end, as both the packing and the metrics pass below read the font bytes.
    std::array<std::vector<unsigned char>, FontFaceCount> files;
    for (int f = 0; f < FontFaceCount; ++f) {
        if (!ReadFile(facePaths[f], files[f], error)) {
            return nullptr;
        }
    }
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    std::array<std::vector<stbtt_packedchar>, FontFaceCount> packed;
    // Grow the atlas until every face fits; the first size that works wastes the least memory.
    for (int height = 256; height <= 4096 && atlas->_pixels.empty(); height *= 2) {
        // Each try starts with blank pixels and packs from the first face again, because a failed
        // one leaves glyphs placed for a smaller atlas.
        std::vector<uint8_t> pixels(static_cast<size_t>(AtlasWidth) * height);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, pixels.data(), AtlasWidth, height, 0, GlyphPadding,
                             nullptr)) {
            continue;
        }
        bool fits = true;
        for (int f = 0; f < FontFaceCount && fits; ++f) {
            packed[f].assign(CodepointCount, {});
            fits = stbtt_PackFontRange(&context, files[f].data(), 0, BakePixelHeight,
                                       FirstCodepoint, CodepointCount, packed[f].data()) != 0;
        }
        stbtt_PackEnd(&context);
        if (fits) {
            atlas->_width = AtlasWidth;
            atlas->_height = height;
            // Filling the pixels also ends the loop, and their being empty afterwards means that
            // no height was enough.
            atlas->_pixels = std::move(pixels);
        }
    }
    if (atlas->_pixels.empty()) {
        error = "font faces do not fit in a 4096 pixel atlas";
        return nullptr;
    }
    const glm::vec2 texel(1.0f / atlas->_width, 1.0f / atlas->_height);
    for (int f = 0; f < FontFaceCount; ++f) {
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, files[f].data(),
                            stbtt_GetFontOffsetForIndex(files[f].data(), 0))) {
            error = "cannot parse font file " + facePaths[f];
            return nullptr;
        }
        int ascent = 0;
        int descent = 0;
        int lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        // This scale makes ascent - descent equal to BakePixelHeight; descent is normally
        // negative, as it lies below the baseline.
        const float scale = stbtt_ScaleForPixelHeight(&info, BakePixelHeight);
        Face& face = atlas->_faces[f];
        face.ascent = ascent * scale;
        face.descent = descent * scale;
        face.lineGap = lineGap * scale;
        for (const stbtt_packedchar& c : packed[f]) {
            // stb measures y downward from the baseline, so the offsets are negated and swapped to
            // keep min at the bottom: yoff -30 and yoff2 5 become min.y -5 and max.y 30. The
            // texture rows swap with them, y1 going to the bottom edge, or glyphs would appear
            // upside down.
            face.glyphs.push_back({{c.xoff, -c.yoff2},
                                   {c.xoff2, -c.yoff},
                                   glm::vec2(c.x0, c.y1) * texel,
                                   glm::vec2(c.x1, c.y0) * texel,
                                   c.xadvance});
        }
    }
    return atlas;
}

bool FontAtlas::Covers(std::string_view utf8) const {
    // A newline passes because it is layout and needs no glyph. Malformed UTF-8 fails, since it
    // decodes to U+FFFD, which is outside the baked range.
    DecodeUtf8(utf8, _decoded);
    for (char32_t codepoint : _decoded)
        if (codepoint != U'\n' &&
            (codepoint < FirstCodepoint || codepoint >= FirstCodepoint + CodepointCount))
            return false;
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(const Face& face, char32_t codepoint) const {
    const bool covered = codepoint >= FirstCodepoint && codepoint < FirstCodepoint + CodepointCount;
    // Codepoints outside the range, U+FFFD among them, show as '?'. The reference points into the
    // face's own glyphs.
    return face.glyphs[(covered ? codepoint : U'?') - FirstCodepoint];
}

float FontAtlas::LineWidth(const Face& face, std::u32string_view line) const {
    float width = 0.0f;
    for (char32_t codepoint : line) {
        width += GlyphFor(face, codepoint).advance;
    }
    return width;
}

glm::vec2 FontAtlas::Measure(std::string_view utf8, float size, FontFace face) const {
    const Face& f = _faces[static_cast<int>(face)];
    DecodeUtf8(utf8, _decoded);
    float widest = 0.0f;
    ForEachLine(_decoded,
                [&](std::u32string_view line) { widest = std::max(widest, LineWidth(f, line)); });
    const float lineAdvance = f.ascent - f.descent + f.lineGap;
    // The line gap counts only between lines. With ascent 38, descent -10 and gap 4 the advance is
    // 52, so one line is 48 high and two are 100.
    const float height =
        (f.ascent - f.descent) + static_cast<float>(LineCount(_decoded) - 1) * lineAdvance;
    return glm::vec2(widest, height) * (size / BakePixelHeight);
}

void FontAtlas::Layout(std::string_view utf8, float size, FontFace face, TextAlign align,
                       std::vector<GlyphQuad>& out) const {
    // Quads are added to what `out` already holds; clearing it is up to the caller.
    const Face& f = _faces[static_cast<int>(face)];
    const float scale = size / BakePixelHeight;
    DecodeUtf8(utf8, _decoded);
    const float lineAdvance = f.ascent - f.descent + f.lineGap;
    const float blockHeight =
        (f.ascent - f.descent) + static_cast<float>(LineCount(_decoded) - 1) * lineAdvance;
    // Centres the block on y = 0. For two lines with ascent 38, descent -10 and gap 4, the height
    // is 100 and the first baseline is 50 - 38 = 12; the second is at -40, and its descent ends at
    // -50.
    float baseline = blockHeight * 0.5f - f.ascent;
    ForEachLine(_decoded, [&](std::u32string_view line) {
        const float width = LineWidth(f, line);
        // Each line is aligned by its own width, with x = 0 as its left edge, its middle or its
        // right edge.
        float pen = align == TextAlign::Left     ? 0.0f
                    : align == TextAlign::Center ? -width * 0.5f
                                                 : -width;
        for (char32_t codepoint : line) {
            const Glyph& g = GlyphFor(f, codepoint);
            if (g.max.x > g.min.x) {  // spaces have no quad
                const glm::vec2 origin(pen, baseline);
                out.push_back(
                    {(origin + g.min) * scale, (origin + g.max) * scale, g.uvMin, g.uvMax});
            }
            pen += g.advance;
        }
        baseline -= lineAdvance;
    });
}

}  // namespace engine::render
