/*
 * Formats loader problems as "file: path: problem" messages in the caller's list and builds the
 * JSON pointers they carry, one step at a time.
 */
#include "engine/data/LoadErrors.h"

namespace engine::data {

void LoadErrors::Add(const std::string& jsonPath, const std::string& problem) {
    _out.push_back(_file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + problem);
}

std::string Child(const std::string& path, const std::string& key) {
    // JSON pointers escape '~' and '/' inside keys.
    std::string escaped;
    // One pass over the key, so an escape's own '~' is never escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return path + "/" + escaped;
}

std::string Child(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

}  // namespace engine::data
