/*
 * Reads a file's text within a size limit and parses it into either of two JSON types, turning
 * each failure into a message. Reading and parsing are separate steps, so text from elsewhere can
 * be parsed too. Both parse functions share one template, which measures the nesting before the
 * parser runs and reports problems by line and column.
 */
#include "engine/data/SceneText.h"

#include <cerrno>
#include <cstring>

#include "engine/core/FileRead.h"
#include "engine/data/LoadLimits.h"

namespace engine::data {

using nlohmann::json;

namespace {

std::string CannotRead(int error) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

// "line 3, column 14" of the byte at `offset` (0-based).
std::string Where(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What nlohmann says went wrong, without the "last read" part, which quotes the text.
std::string Reason(const json::parse_error& e) {
    // The library puts its error code and position before the first ": "; both are dropped, as the
    // caller gives its own position. Without that separator the reason is empty.
    std::string what = e.what();
    size_t start = what.find(": ");
    std::string reason = start == std::string::npos ? "" : what.substr(start + 2);
    size_t quoted = reason.find("; last read: ");
    if (quoted != std::string::npos)
        reason.resize(quoted);
    return reason;
}

}  // namespace

bool ReadRegularFile(const std::string& file, size_t maxBytes, std::string& out, std::string& why) {
    const FileRead read = ReadFileBounded(file, maxBytes, out);
    switch (read.status) {
        case FileRead::Status::Read:
            return true;
        case FileRead::Status::Missing:
            // Missing can carry other error numbers too, and only ENOENT is worded as not found.
            why = read.error == ENOENT ? "was not found" : CannotRead(read.error);
            break;
        case FileRead::Status::Folder:
            why = "is a folder, not a file";
            break;
        case FileRead::Status::NotRegular:
            why = "is not a regular file";
            break;
        case FileRead::Status::TooLarge:
            why = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
            break;
        case FileRead::Status::Unreadable:
            why = CannotRead(read.error);
            break;
    }
    return false;
}

std::optional<size_t> TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    // Brackets inside strings do not count, so strings are followed too. With a limit of 1,
    // "[[1]]" gives offset 1, the second bracket.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // whatever is escaped, it cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to report
        }
    }
    return std::nullopt;
}

namespace {
template <class Json>
std::optional<Json> Parse(const std::string& text, LoadErrors& errors) {
    // The parser itself copes with any depth, but what is built from it (copies, comparisons,
    // dumps) recurses once per level; no scene needs more than a few.
    if (auto at = TooDeepAt(text, kMaxJsonDepth)) {
        errors.Add("", "expected lists and objects nested at most " +
                           std::to_string(kMaxJsonDepth) + " deep, " + Where(text, *at) +
                           " goes deeper");
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1 and Where from 0, so byte 5 becomes offset 4; a byte of
        // 0 stays at the start.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        errors.Add("", "expected valid JSON, " + Where(text, at) + ": " + Reason(e));
    } catch (const json::exception&) {
        // Reached by numbers out of range, such as 1e999. The parse_error handler must stay first,
        // since that type derives from this one.
        errors.Add("", "expected valid JSON with numbers a double can hold");
    }
    return std::nullopt;
}
}  // namespace

std::optional<json> ParseSceneText(const std::string& text, LoadErrors& errors) {
    return Parse<json>(text, errors);
}

std::optional<SceneJson> ParseSceneDoc(const std::string& text, LoadErrors& errors) {
    return Parse<SceneJson>(text, errors);
}

}  // namespace engine::data
