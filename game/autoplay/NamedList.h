#pragma once
// The shape the built-in player's data files share: {"<key>": [item, ...]}, at least one item,
// each with a "name" no other item has. Errors name the file, the JSON path and what was
// expected, as the scene loader's do; `readItem(json, path, item)` reads one item and reports
// its own errors.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/FileIo.h"

namespace game {

// What every reader of these files starts from: the file's name for its errors, and the one
// error it reports. Each file's reader adds the kinds of values it reads.
struct DataReader {
    const std::string& file;
    std::string& error;

    bool Fail(const std::string& path, const std::string& expected) {
        error = file + ": " + path + ": expected " + expected;
        return false;
    }
    bool Required(const nlohmann::json& o, const std::string& path, const char* key) {
        return o.contains(key) || Fail(path + "/" + key, "a value (it is required)");
    }
};

template <class T, class ReadItem>
bool ParseNamedList(const std::string& text, const std::string& fileName, const std::string& key,
                    const char* listExpected, const char* nameExpected, ReadItem&& readItem,
                    std::vector<T>& out, std::string& error) {
    auto fail = [&](const std::string& path, const char* expected) {
        error = fileName + ": " + path + ": expected " + expected;
        return false;
    };
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return fail("", "JSON text");
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array() || doc[key].empty())
        return fail("/" + key, listExpected);
    std::vector<T> items;
    std::set<std::string> names;
    for (size_t i = 0; i < doc[key].size(); ++i) {
        const std::string path = "/" + key + "/" + std::to_string(i);
        T item;
        if (!readItem(doc[key][i], path, item))
            return false;
        if (!names.insert(item.name).second)
            return fail(path + "/name", nameExpected);
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

// The file's whole text, or false with `error` saying it cannot be read.
inline bool ReadListFile(const std::string& path, std::string& text, std::string& error) {
    std::string cause;
    if (engine::ReadWholeFile(path, text, cause))
        return true;
    error = path + ": cannot be read";
    return false;
}

}  // namespace game
