/*
 * Finds a value in JSON text as a byte range and splices new text into that range, so the rest of
 * the text is never rewritten. A pointer is split into decoded tokens, Locate walks a Scanner down
 * one token at a time, and the resulting span is replaced or, for a missing key, used to find the
 * end of the parent object. New values are turned into text by JsonValueText. The scanner checks
 * only as much syntax as it needs to find where values end.
 */
#include "engine/tools/JsonTextEdit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine::tools {
namespace {

// Walks JSON text just far enough to know where each value begins and ends. It trusts nothing:
// any text is safe to give it, and a text that is not JSON makes it fail, never overrun.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    size_t Pos() const { return _pos; }
    void SkipSpace() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\n' ||
                                       _text[_pos] == '\r' || _text[_pos] == '\t'))
            ++_pos;
    }
    // Steps over `c` if it comes next. On a mismatch only the white space before it is consumed,
    // so the caller can go on to try another character.
    bool Take(char c) {
        SkipSpace();
        if (_pos >= _text.size() || _text[_pos] != c)
            return false;
        ++_pos;
        return true;
    }
    char Peek() {
        SkipSpace();
        return _pos < _text.size() ? _text[_pos] : '\0';
    }
    // A string's decoded text; false when it is not a well-formed string.
    bool String(std::string& out) {
        SkipSpace();
        const size_t start = _pos;
        if (!SkipString())
            return false;
        try {
            // SkipString finds where the literal ends and the library decodes its escapes, so a
            // key written with escapes still compares equal to the plain key. Bad escapes throw
            // and count as failure.
            out = nlohmann::json::parse(_text.substr(start, _pos - start)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        return true;
    }
    // Past one value of any kind; depth bounds the nesting so no text exhausts the stack.
    bool SkipValue(int depth = 0) {
        if (depth > kMaxDepth)
            return false;
        const char c = Peek();
        if (c == '"')
            return SkipString();
        if (c == '{' || c == '[')
            return SkipContainer(c, depth);
        // Numbers and literals are taken as a run up to the next delimiter, without checking their
        // spelling. An empty run fails, which is how `[1,]` is refused: after the comma the
        // scanner stands on `]`.
        const size_t start = _pos;
        while (_pos < _text.size() && !IsDelimiter(_text[_pos]))
            ++_pos;
        return _pos > start;
    }

private:
    static constexpr int kMaxDepth = 256;
    static bool IsDelimiter(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' ||
               c == '\t' || c == ':';
    }
    bool SkipString() {
        if (_pos >= _text.size() || _text[_pos] != '"')
            return false;
        for (++_pos; _pos < _text.size(); ++_pos) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string. A backslash at the very end can leave _pos one past the size, which is
            // why the bounds checks compare with < or >= and not with equality.
            if (_text[_pos] == '\\')
                ++_pos;
            else if (_text[_pos] == '"') {
                ++_pos;
                return true;
            }
        }
        return false;
    }
    bool SkipContainer(char open, int depth) {
        const char close = open == '{' ? '}' : ']';
        ++_pos;
        if (Take(close))
            return true;
        do {
            if (open == '{') {
                std::string key;
                if (!String(key) || !Take(':'))
                    return false;
            }
            if (!SkipValue(depth + 1))
                return false;
        } while (Take(','));
        return Take(close);
    }

    std::string_view _text;
    size_t _pos = 0;
};

// Undoes the escapes of one pointer token in a single pass, so decoded text is not decoded again:
// "~01" gives "~1", not "/". A "~" followed by anything but 0 or 1 makes the pointer invalid.
bool DecodeToken(std::string_view token, std::string& out) {
    out.clear();
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '~') {
            out += token[i];
            continue;
        }
        if (++i >= token.size() || (token[i] != '0' && token[i] != '1'))
            return false;
        out += token[i] == '0' ? '~' : '/';
    }
    return true;
}

bool SplitPointer(std::string_view pointer, std::vector<std::string>& tokens) {
    if (pointer.empty())
        return true;
    if (pointer[0] != '/')
        return false;
    size_t start = 1;
    while (true) {
        const size_t slash = pointer.find('/', start);
        std::string token;
        // For the last token `slash` is npos and the length is huge, which substr cuts to the end
        // of the pointer. "/a/b" gives "a" and "b"; "/" gives one empty token, whereas an empty
        // pointer gives none and means the whole document.
        if (!DecodeToken(pointer.substr(start, slash - start), token))
            return false;
        tokens.push_back(std::move(token));
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// Moves the scanner onto the member `key` of the object it is at (its value next).
bool EnterMember(Scanner& s, const std::string& key) {
    if (!s.Take('{') || s.Peek() == '}')
        return false;
    do {
        std::string name;
        if (!s.String(name) || !s.Take(':'))
            return false;
        if (name == key) {
            s.SkipSpace();
            return true;
        }
        if (!s.SkipValue())
            return false;
    } while (s.Take(','));
    return false;
}

bool EnterElement(Scanner& s, const std::string& token) {
    // Only plain digits count as an index, and at most nine of them, so the value fits a 32-bit
    // long.
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos ||
        token.size() > 9)
        return false;
    const long index = std::strtol(token.c_str(), nullptr, 10);
    if (!s.Take('[') || s.Peek() == ']')
        return false;
    // Each element before the wanted one must be followed by a comma. Index 2 in `[10, 20, 30]`
    // skips 10 and 20 and stops at 30; index 3 fails because no comma follows 30.
    for (long i = 0; i < index; ++i)
        if (!s.SkipValue() || !s.Take(','))
            return false;
    s.SkipSpace();
    return true;
}

bool Locate(std::string_view text, const std::vector<std::string>& tokens, TextSpan& span) {
    Scanner s(text);
    for (const std::string& token : tokens) {
        const char c = s.Peek();
        // A token can only lead into an object or an array; a number, string or literal on the way
        // means the place does not exist.
        if (c == '{' ? !EnterMember(s, token) : c == '[' ? !EnterElement(s, token) : true)
            return false;
    }
    // White space is skipped before the start is taken, so the span holds the value alone and a
    // replacement keeps the spacing around it.
    s.SkipSpace();
    span.begin = s.Pos();
    if (!s.SkipValue())
        return false;
    span.end = s.Pos();
    return true;
}

// Shortest text that reads back as the same float, or the same double when it is no float.
std::string NumberText(double value) {
    char buf[40];
    const float asFloat = static_cast<float>(value);
    const bool isFloat = static_cast<double>(asFloat) == value;
    // Tries more digits until the text reads back as the same number. A float 0.35 arrives as
    // 0.3499999940395355: one digit gives 0.3, which is another float, and two give 0.35, which
    // matches. Seventeen digits are enough for any finite double, so the loop needs no further
    // fallback.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        const double back = std::strtod(buf, nullptr);
        if (isFloat ? static_cast<float>(back) == asFloat : back == value)
            break;
    }
    return buf;
}

}  // namespace

// The reverse of DecodeToken: the key "a/b~c" becomes "a~1b~0c", so a slash inside a key is not
// taken for a step down.
std::string PointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Containers are written here rather than by dump() so that floats nested in them also go through
// NumberText. Strings, integers, booleans and null are left to the library.
std::string JsonValueText(const nlohmann::json& value) {
    if (value.is_number_float())
        return NumberText(value.get<double>());
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i)
            out += (i ? ", " : "") + JsonValueText(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + JsonValueText(item);
            first = false;
        }
        return out + "}";
    }
    return value.dump();
}

bool FindJsonValue(std::string_view text, std::string_view pointer, TextSpan& span) {
    std::vector<std::string> tokens;
    return SplitPointer(pointer, tokens) && Locate(text, tokens, span);
}

bool SetJsonValue(std::string& text, std::string_view pointer, const nlohmann::json& value,
                  std::string& error) {
    std::vector<std::string> tokens;
    if (!SplitPointer(pointer, tokens)) {
        error = std::string(pointer) + ": not a JSON pointer";
        return false;
    }
    TextSpan span;
    if (Locate(text, tokens, span)) {
        text.replace(span.begin, span.end - span.begin, JsonValueText(value));
        return true;
    }
    // Not there: a key the object does not have yet goes at the object's end.
    const std::string key = tokens.empty() ? "" : tokens.back();
    const bool hasKey = !tokens.empty();
    if (hasKey)
        tokens.pop_back();
    // The tokens now name the parent, which must be an object; an index past an array's end is not
    // appended. Locating the parent scans all its members, so a malformed value under an existing
    // key fails here instead of getting a second member with that key.
    if (!hasKey || !Locate(text, tokens, span) || text[span.begin] != '{') {
        error = std::string(pointer) + ": no such place in the file";
        return false;
    }
    size_t close = span.end - 1;  // the object's '}'
    // Moves back over the white space before the brace so the new member follows the last value
    // directly. With a line break before the brace, `{"a": 1` gains `, "b": 2` after the 1 and the
    // brace stays on its own line. If only white space lies between the braces, the member goes
    // right after the opening one, without a comma.
    size_t last = close;
    while (last > span.begin + 1 &&
           std::string_view(" \n\r\t").find(text[last - 1]) != std::string_view::npos)
        --last;
    const bool empty = last == span.begin + 1;
    const std::string member =
        std::string(empty ? "" : ", ") + nlohmann::json(key).dump() + ": " + JsonValueText(value);
    text.insert(empty ? span.begin + 1 : last, member);
    return true;
}

}  // namespace engine::tools
