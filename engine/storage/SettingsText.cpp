#include "engine/storage/SettingsText.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// Where the string starting at the quote at `at` ends (one past its closing quote).
size_t StringEnd(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// True when some list or object of `text` lies deeper than `maxDepth`. A plain walk, so no depth
// costs any stack.
bool TooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i) - 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to report
        }
    }
    return false;
}

// Where the value starting at `at` ends: the first comma or closing bracket outside it.
size_t ValueEnd(std::string_view text, size_t at) {
    int depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i) - 1;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth-- == 0) {
            return i;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return text.size();
}

std::optional<int> AsInt(const json& value) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return static_cast<int>(value.get<std::uint64_t>());
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto wide = value.get<std::int64_t>();
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
            return static_cast<int>(wide);
    }
    return std::nullopt;
}

// What nlohmann says went wrong, without the "last read" part, which quotes the text.
std::string Reason(const json::exception& e) {
    std::string what = e.what();
    const size_t quoted = what.find("; last read: ");
    if (quoted != std::string::npos)
        what.resize(quoted);
    return what;
}

// The members of text already known to be one valid JSON object.
void Split(std::string_view text, const json& root, std::vector<SettingsMember>& members) {
    // The parser takes a byte order mark before the object, as editors may write one.
    const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    size_t at = SkipSpace(text, start) + 1;  // past '{'
    for (;;) {
        at = SkipSpace(text, at);
        if (at >= text.size() || text[at] != '"')
            return;  // '}' of an empty object
        const size_t keyEnd = StringEnd(text, at);
        SettingsMember m;
        m.rawKey = std::string(text.substr(at, keyEnd - at));
        m.key = json::parse(m.rawKey).get<std::string>();
        const size_t valueStart = SkipSpace(text, SkipSpace(text, keyEnd) + 1);  // past ':'
        size_t valueEnd = ValueEnd(text, valueStart);
        at = valueEnd + 1;  // past ',' or '}'
        while (valueEnd > valueStart && IsSpace(text[valueEnd - 1]))
            --valueEnd;
        m.rawValue = std::string(text.substr(valueStart, valueEnd - valueStart));
        m.value = AsInt(root.at(m.key));
        bool again = false;
        for (SettingsMember& earlier : members)
            if (earlier.key == m.key) {
                earlier = m;
                again = true;
            }
        if (!again)
            members.push_back(std::move(m));
        if (at > text.size() || text[at - 1] == '}')
            return;
    }
}

}  // namespace

bool SplitSettings(std::string_view text, std::vector<SettingsMember>& members, std::string& why) {
    members.clear();
    if (TooDeep(text, kMaxSettingsDepth)) {
        why = "lists and objects nested more than " + std::to_string(kMaxSettingsDepth) + " deep";
        return false;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        why = Reason(e);
        return false;
    }
    if (!root.is_object()) {
        why = "not a JSON object";
        return false;
    }
    Split(text, root, members);
    return true;
}

void SetSettingsMember(std::vector<SettingsMember>& members, std::string_view key, int value) {
    for (SettingsMember& m : members)
        if (m.key == key) {
            m.rawValue = std::to_string(value);
            m.value = value;
            return;
        }
    members.push_back({std::string(key),
                       json(key).dump(-1, ' ', false, json::error_handler_t::replace),
                       std::to_string(value), value});
}

std::string JoinSettings(const std::vector<SettingsMember>& members) {
    std::string text = "{";
    for (const SettingsMember& m : members) {
        if (text.size() > 1)
            text += ',';
        text += '\n' + m.rawKey + ':' + m.rawValue;
    }
    return text + "\n}\n";
}

}  // namespace engine
