// The string table: every word the scene files show the player is in it in every language, the
// font draws every letter of them, numbers keep their place, and a bad table is reported by
// file, JSON path and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "game/level/PlayerOptions.h"
#include "game/level/Words.h"

using game::PlayerOptions;
using game::Words;
using json = nlohmann::json;

namespace {

// The English texts are gathered from the shipped scene and template files, then each is looked up
// in the string table and its translations are checked against the baked font atlas. Words keeps
// its table in static state, so the fixture loads the shipped table before each test and forgets
// it afterwards. The last test works without the fixture and feeds small broken tables straight to
// the parser.
const std::string kAssets = NAILRUSH_ASSETS;

// A file that cannot be opened reads as empty input, on which parse throws, so a missing scene
// fails the test instead of adding no texts.
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The English texts the scene files put before the player: texts, the end panel's formats,
// the hit words, and the level list's "LEVEL {level}".
std::set<std::string> ShownTexts() {
    // A set, so a text used by several objects is checked once.
    std::set<std::string> out;
    std::vector<std::string> files = {kAssets + "/scenes/level.json"};
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/templates"))
        files.push_back(entry.path().string());
    for (const std::string& file : files) {
        // Held here: a loop over a member of the temporary itself would outlive the temporary.
        json doc = ReadJson(file);
        // A document without "objects" yields null here and the loop does nothing.
        for (const json& o : doc["objects"])
            for (const json& c : o.value("components", json::array())) {
                const json fields = c.value("fields", json::object());
                const std::string type = c["type"];
                if (type == "Text" && fields.contains("text"))
                    out.insert(fields["text"].get<std::string>());
                // Unlike "text" above, these fields are read without a contains check. Indexing a
                // const json needs the key to exist, so the scene files must spell out each one.
                if (type == "LevelResultView")
                    for (const char* f :
                         {"_scoreFormat", "_multiplierFormat", "_noCoinsMessage", "_coinsFormat"})
                        out.insert(fields[f].get<std::string>());
                if (type == "ShopPanel")
                    for (const char* f : {"_chosenText", "_ownedText"})
                        out.insert(fields[f].get<std::string>());
                if (type == "ComboVisual")
                    for (const char* f : {"_good", "_bad"})
                        for (const json& word : fields[f])
                            out.insert(word.get<std::string>());
            }
    }
    out.insert("LANGUAGE");  // the settings panel's language button
    out.insert("LEVEL 12");  // the level list writes "LEVEL {level}"
    return out;
}

// True for "X25" or "+15", false for "LEVEL 12" because of its letters. An empty text also passes,
// so the caller skips it.
bool OnlyNumbers(const std::string& text) {
    return text.find_first_not_of("0123456789+-xX ") == std::string::npos;
}

struct WordsTest : testing::Test {
    void SetUp() override {
        Words::Forget();
        std::string error;
        ASSERT_TRUE(Words::Load(kAssets + "/strings/strings.json", error)) << error;
    }
    void TearDown() override { Words::Forget(); }
};

TEST_F(WordsTest, EveryShownTextIsInEveryLanguageAndTheFontDrawsEachLetter) {
    std::string error;
    // Uses the default renderer configuration's font paths, so the letters are checked against
    // those fonts.
    auto atlas = engine::render::FontAtlas::Bake(engine::render::RendererConfig{}.fontPaths, error);
    ASSERT_NE(atlas, nullptr) << error;
    for (const std::string& english : ShownTexts()) {
        if (OnlyNumbers(english))
            continue;
        for (std::string_view language : PlayerOptions::kLanguages) {
            SCOPED_TRACE(english + " in " + std::string(language));
            EXPECT_TRUE(Words::Has(english, language)) << "not in the table";
            const std::string text = Words::Translate(english, language);
            // A row that merely copies the English would satisfy Has, so equality is checked too.
            // "LEVEL 12" is exempt because a translation may rightly read the same.
            EXPECT_TRUE(language == "en" || text != english || english == "LEVEL 12")
                << "the same as the English";
            EXPECT_TRUE(atlas->Covers(text)) << text << ": a letter the font atlas lacks";
        }
    }
    // The language names come from the table, not from the scene files, so the loop above does not
    // cover them.
    for (std::string_view language : PlayerOptions::kLanguages)
        EXPECT_TRUE(atlas->Covers(Words::LanguageName(language)));
}

TEST_F(WordsTest, NumbersKeepTheirPlaceAndUnknownTextsStayAsWritten) {
    struct Case {
        const char* english;
        const char* language;
        const char* shown;
    };
    // The number is carried over into the translated wording: "+15 coins" becomes "+15 Münzen". A
    // text without a row, or a language the table lacks such as "fr", gives back the input
    // unchanged.
    const Case cases[] = {
        {"LEVEL 12", "pt-BR", "NÍVEL 12"},
        {"+15 coins", "de", "+15 Münzen"},
        {"SCORE 0", "de", "PUNKTE 0"},
        {"MULTIPLIER X25", "pt-BR", "MULTIPLICADOR X25"},
        {"1234", "de", "1234"},
        {"no such words", "de", "no such words"},
        {"LEVEL COMPLETE!", "en", "LEVEL COMPLETE!"},
        {"SCORE", "fr", "SCORE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words::Translate(c.english, c.language), c.shown) << c.english;
}

TEST(WordsTableTest, ABadTableIsReportedByPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Each path is the start of the expected message: the file name, then a JSON pointer. The
    // pointer to the root is empty, hence the two colons in the first row. Rows count from 0, so a
    // repeated "A" in the second row is reported at /strings/1/en.
    const Case cases[] = {
        {"[1, 2]", "t.json: : expected a JSON object"},
        {R"({"strings": []})", "t.json: /languages: "},
        {R"({"languages": {"de": "DEUTSCH"}, "strings": []})", "t.json: /languages/en: "},
        {R"({"languages": {"en": "E"}, "strings": [{"en": "A"}, {"de": "B"}]})",
         "t.json: /strings/1/de: expected a language listed"},
        {R"({"languages": {"en": "E"}, "strings": [{"en": ""}]})", "t.json: /strings/0/en: "},
        {R"({"languages": {"en": "E"}, "strings": [{"en": "A"}, {"en": "A"}]})",
         "t.json: /strings/1/en: expected a text no other row has"},
    };
    for (const Case& c : cases) {
        // Starts each row with no table, so nothing from an earlier row can affect it.
        Words::Forget();
        std::string error;
        EXPECT_FALSE(Words::Parse(c.text, "t.json", error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix check and the
        // rest of the message may vary.
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
        EXPECT_EQ(Words::Translate("A", "en"), "A") << "a refused table leaves none";
    }
}

}  // namespace
