/*
 * Holds the string table and answers lookups by English text. Load reads a file and hands it to
 * Parse, which checks the JSON and fills the maps; Translate and Has go through Lookup, which
 * tries the exact text and then the text with its first number replaced by "{n}". Before a table
 * is loaded the maps are empty, so a text comes back as it was given and a language as its tag.
 */
#include "game/level/Words.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/level/PlayerOptions.h"

namespace game {

namespace {

using json = nlohmann::json;
constexpr std::string_view kNumber = "{n}";

bool Fail(std::string& error, const std::string& file, const std::string& path,
          const std::string& expected) {
    error = file + ": " + path + ": expected " + expected;
    return false;
}

// Where the first run of digits is in `text`, as [begin, end); end == begin when none.
std::pair<size_t, size_t> NumberIn(std::string_view text) {
    // Only the first run counts: "LEVEL 3 OF 10" gives [6, 7), and the 10 stays part of the text
    // looked up.
    size_t begin = 0;
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin])))
        ++begin;
    size_t end = begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return {begin, end};
}

}  // namespace

// A failed read leaves _loaded false, so a later call tries the file again.
bool Words::Load(const std::string& path, std::string& error) {
    if (_loaded)
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, path, "", "a string table that can be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

bool Words::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check turns into an error.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fail(error, fileName, "", "a JSON object");
    if (!doc.contains("languages") || !doc["languages"].is_object())
        return Fail(error, fileName, "/languages", "an object of language names by tag");
    // Names and rows are built in locals and moved into place at the end, so a failure part way
    // leaves the current table as it was.
    Row names;
    for (const auto& [tag, name] : doc["languages"].items()) {
        if (!name.is_string())
            return Fail(error, fileName, "/languages/" + tag, "the language's own name");
        names[tag] = name.get<std::string>();
    }
    if (!names.contains("en"))
        return Fail(error, fileName, "/languages/en", "English, the language rows are found by");
    if (!doc.contains("strings") || !doc["strings"].is_array())
        return Fail(error, fileName, "/strings", "a list of rows");
    std::map<std::string, Row, std::less<>> rows;
    for (size_t i = 0; i < doc["strings"].size(); ++i) {
        const json& row = doc["strings"][i];
        const std::string at = "/strings/" + std::to_string(i);
        if (!row.is_object())
            return Fail(error, fileName, at, "an object of texts by language");
        Row texts;
        for (const auto& [tag, value] : row.items()) {
            if (!names.contains(tag))
                return Fail(error, fileName, at + "/" + tag, "a language listed under /languages");
            if (!value.is_string() || value.get<std::string>().empty())
                return Fail(error, fileName, at + "/" + tag, "a text");
            texts[tag] = value.get<std::string>();
        }
        if (!texts.contains("en"))
            return Fail(error, fileName, at + "/en", "the English text");
        // Rows are keyed by their English text, so a second row with the same one would replace
        // the first.
        if (rows.contains(texts["en"]))
            return Fail(error, fileName, at + "/en", "a text no other row has");
        // std::move is only a cast here: the key is read and copied before the assignment empties
        // texts.
        rows[texts["en"]] = std::move(texts);
    }
    _rows = std::move(rows);
    _names = std::move(names);
    _loaded = true;
    return true;
}

void Words::Forget() {
    _loaded = false;
    _rows.clear();
    _names.clear();
}

std::string Words::Translate(std::string_view english) {
    return Translate(english, PlayerOptions::Language());
}

std::string Words::Translate(std::string_view english, std::string_view language) {
    bool found = false;
    return Lookup(english, language, found);
}

std::string Words::Lookup(std::string_view english, std::string_view language, bool& found) {
    found = false;
    auto pick = [&](const Row& row) {
        auto it = row.find(language);
        found = true;
        // A row without this language gives its English text, and found is still true. The at call
        // cannot throw, since Parse refuses a row without "en".
        return it != row.end() ? it->second : row.at("en");
    };
    // The exact row wins over a pattern, so a text with a fixed number can have a row of its own.
    if (auto it = _rows.find(english); it != _rows.end())
        return pick(it->second);
    // A number in the text: the row with "{n}" in its place, the number put back.
    const auto [begin, end] = NumberIn(english);
    if (begin == end)
        return std::string(english);
    // "SCORE 40" has its digits at [6, 8), so the pattern is "SCORE {n}"; a German row "PUNKTE
    // {n}" then gets the 40 back and reads "PUNKTE 40".
    const std::string pattern = std::string(english.substr(0, begin)) + std::string(kNumber) +
                                std::string(english.substr(end));
    auto it = _rows.find(pattern);
    if (it == _rows.end())
        return std::string(english);
    std::string out = pick(it->second);
    if (size_t at = out.find(kNumber); at != std::string::npos)
        out.replace(at, kNumber.size(), english.substr(begin, end - begin));
    return out;
}

std::string Words::LanguageName(std::string_view language) {
    auto it = _names.find(language);
    return it != _names.end() ? it->second : std::string(language);
}

std::vector<std::string> Words::EnglishTexts() {
    std::vector<std::string> out;
    for (const auto& [english, row] : _rows)
        out.push_back(english);
    return out;
}

bool Words::Has(std::string_view english, std::string_view language) {
    bool found = false;
    const std::string text = Lookup(english, language, found);
    if (!found)
        return false;
    auto it = _rows.find(english);
    if (it == _rows.end())
        return true;  // a pattern's row; its languages are checked under the pattern itself
    // Lookup counts the English fallback as found, so the row itself has to be asked for the
    // language.
    return it->second.contains(language);
}

}  // namespace game
