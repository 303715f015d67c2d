#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/Renderer.h"

namespace engine::render {
namespace {

struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

Bounds BoundsOf(const std::vector<GlyphQuad>& quads) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

class FontAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        _atlas = FontAtlas::Bake(RendererConfig{}.fontPaths, error).release();
        ASSERT_NE(_atlas, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete _atlas;
        _atlas = nullptr;
    }

    std::vector<GlyphQuad> Layout(std::string_view text, float size = 40.0f,
                                  TextAlign align = TextAlign::Left,
                                  FontFace face = FontFace::Regular) const {
        std::vector<GlyphQuad> quads;
        _atlas->Layout(text, size, face, align, quads);
        return quads;
    }

    static FontAtlas* _atlas;
};

FontAtlas* FontAtlasTest::_atlas = nullptr;

// A font path that cannot be read is named with the reason; a FIFO or a device there is refused
// without reading from it, so a start never hangs on one.
TEST(FontAtlasBake, UnreadableFontFileIsAnErrorNamingItAndWhy) {
    char folder[] = "/tmp/font-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/face.ttf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string empty = std::string(folder) + "/empty.ttf";
    std::fclose(std::fopen(empty.c_str(), "w"));
    const std::string good = RendererConfig{}.fontPaths[0];
    struct Case {
        std::string path;
        std::string fragment;
    };
    const Case cases[] = {
        {"/nonexistent/a.ttf", "'/nonexistent/a.ttf': No such file or directory"},
        {fifo, fifo + "': it is not a regular file"},
        {"/dev/zero", "'/dev/zero': it is not a regular file"},
        {folder, "it is not a regular file"},
        {empty, "empty.ttf': it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(FontAtlas::Bake({good, c.path}, error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(FontAtlasTest, AlignmentPutsTheAnchorAtTheLeftCentreOrRightOfTheLine) {
    const float width = _atlas->Measure("Perfect!", 40.0f, FontFace::Regular).x;
    ASSERT_GT(width, 100.0f);
    const Bounds left = BoundsOf(Layout("Perfect!", 40.0f, TextAlign::Left));
    const Bounds centre = BoundsOf(Layout("Perfect!", 40.0f, TextAlign::Center));
    const Bounds right = BoundsOf(Layout("Perfect!", 40.0f, TextAlign::Right));
    // Ink starts a side bearing inside the advance box, a few pixels at most; the other
    // alignments are the same line shifted by half and all of its width.
    EXPECT_NEAR(left.min.x, 0.0f, 4.0f);
    EXPECT_NEAR(left.max.x, width, 8.0f);
    EXPECT_NEAR(centre.min.x, left.min.x - width / 2, 1e-3f);
    EXPECT_NEAR(centre.max.x, left.max.x - width / 2, 1e-3f);
    EXPECT_NEAR(right.min.x, left.min.x - width, 1e-3f);
    EXPECT_NEAR(right.max.x, left.max.x - width, 1e-3f);
    EXPECT_EQ(centre.min.y, left.min.y);
}

TEST_F(FontAtlasTest, TextBlockIsCentredVerticallyOnTheAnchor) {
    for (const char* text : {"Hg", "line one\nline two\nthree"}) {
        SCOPED_TRACE(text);
        const glm::vec2 size = _atlas->Measure(text, 50.0f, FontFace::Regular);
        const Bounds ink = BoundsOf(Layout(text, 50.0f));
        EXPECT_LE(ink.max.y, size.y / 2 + 1.0f);
        EXPECT_GE(ink.min.y, -size.y / 2 - 1.0f);
        // Balanced around zero: neither half is empty.
        EXPECT_GT(ink.max.y, size.y / 4);
        EXPECT_LT(ink.min.y, -size.y / 4);
    }
}

TEST_F(FontAtlasTest, MeasureScalesWithSizeAndStacksLines) {
    const glm::vec2 small = _atlas->Measure("Score 120", 20.0f, FontFace::Regular);
    const glm::vec2 large = _atlas->Measure("Score 120", 80.0f, FontFace::Regular);
    EXPECT_NEAR(large.x, small.x * 4, 0.01f);
    EXPECT_NEAR(small.y, 20.0f, 0.01f);  // one line is exactly the requested pixel height
    EXPECT_GT(_atlas->Measure("Score 120", 20.0f, FontFace::Bold).x, small.x);

    const glm::vec2 lines = _atlas->Measure("ab\nlonger line\nc", 20.0f, FontFace::Regular);
    EXPECT_FLOAT_EQ(lines.x, _atlas->Measure("longer line", 20.0f, FontFace::Regular).x);
    EXPECT_GE(lines.y, 3 * 20.0f - 0.01f);
    EXPECT_LT(lines.y, 3 * 20.0f * 1.3f);
}

TEST_F(FontAtlasTest, SpacesAdvanceWithoutDrawing) {
    EXPECT_TRUE(Layout("   ").empty());
    EXPECT_EQ(Layout("a b").size(), 2u);
    EXPECT_GT(_atlas->Measure("a b", 30.0f, FontFace::Regular).x,
              _atlas->Measure("ab", 30.0f, FontFace::Regular).x);
}

// Characters outside Latin-1, and broken UTF-8, draw as '?' instead of vanishing or crashing.
TEST_F(FontAtlasTest, UncoveredOrMalformedCharactersDrawAsQuestionMark) {
    const std::vector<GlyphQuad> question = Layout("?");
    ASSERT_EQ(question.size(), 1u);
    for (const char* text :
         {"\xE2\x82\xAC" /* euro sign */, "\xC3" /* truncated */, "\xFF" /* invalid byte */}) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::vector<GlyphQuad> quads = Layout(text);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].uvMin, question[0].uvMin);
    }
    const std::vector<GlyphQuad> accented = Layout("\xC3\xA9");  // e acute, in Latin-1
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_NE(accented[0].uvMin, question[0].uvMin);
}

// Measuring and laying out reuse one decoding buffer: what a longer text or one of more lines
// left in it must not show in the next text's glyphs or size.
TEST_F(FontAtlasTest, ATextLooksTheSameWhateverWasLaidOutBeforeIt) {
    const char* longer = "a much longer first line\nand a second\n\nand a fourth";
    const auto same = [](const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].min != b[i].min || a[i].max != b[i].max || a[i].uvMin != b[i].uvMin)
                return false;
        return true;
    };
    for (const char* text : {"", "x", "two\nlines", "trailing\n", "\xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        Layout("");
        const std::vector<GlyphQuad> alone = Layout(text, 40.0f, TextAlign::Center);
        const glm::vec2 size = _atlas->Measure(text, 40.0f, FontFace::Regular);
        Layout(longer);
        EXPECT_TRUE(same(Layout(text, 40.0f, TextAlign::Center), alone));
        _atlas->Measure(longer, 40.0f, FontFace::Regular);
        EXPECT_EQ(_atlas->Measure(text, 40.0f, FontFace::Regular), size);
    }
}

}  // namespace
}  // namespace engine::render
