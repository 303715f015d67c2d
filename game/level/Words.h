#pragma once
// Every word the player reads, in the languages of the string table (assets/strings/), looked
// up by the English text the scene files are written in:
//
//     {"languages": {"en": "ENGLISH", "pt-BR": "PORTUGUÊS", "de": "DEUTSCH"},
//      "strings": [{"en": "SCORE {n}", "pt-BR": "PONTOS {n}", "de": "PUNKTE {n}"}, ...]}
//
// "{n}" stands for a number: "SCORE 40" is found under "SCORE {n}" and keeps its 40. A text the
// table does not have stays as written (numbers, names). The log lines are not the player's and
// never go through here. One table for the process, read once; a bad file is reported naming
// the file, the JSON path and what was expected, and the game goes on in English.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Words {
public:
    // Reads the table if none is read yet. False, with the reason in `error`, for a bad file.
    static bool Load(const std::string& path, std::string& error);
    static bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    static void Forget();
    static bool Loaded() { return _loaded; }

    // `english` in the player's language (PlayerOptions::Language()), or in `language`.
    static std::string Translate(std::string_view english);
    static std::string Translate(std::string_view english, std::string_view language);
    // The language's own name ("DEUTSCH"), or the tag if the table has none.
    static std::string LanguageName(std::string_view language);

    // For checks of the table: its English texts, and each language's text of one.
    static std::vector<std::string> EnglishTexts();
    static bool Has(std::string_view english, std::string_view language);

private:
    using Row = std::map<std::string, std::string, std::less<>>;  // language -> text
    static std::string Lookup(std::string_view english, std::string_view language, bool& found);

    static inline bool _loaded = false;
    static inline std::map<std::string, Row, std::less<>> _rows;  // by English text
    static inline Row _names;                                     // language -> its own name
};

}  // namespace game
