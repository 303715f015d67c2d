#include "engine/storage/SettingsStore.h"
#include "engine/core/Log.h"

#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/storage/FileIo.h"
#include "engine/storage/UserDirs.h"

namespace engine {
namespace {

bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        return wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
    }
    return false;
}

}  // namespace

SettingsStore SettingsStore::ForApp(std::string_view app) {
    return SettingsStore(UserConfigDir(app) / kFileName);
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {}

void SettingsStore::Load() {
    _values.clear();
    std::string text;
    std::string error;
    if (!ReadWholeFile(_file, text, error)) {
        Warn(error + "; starting with empty settings");
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Warn("'" + _file.string() + "' is not valid JSON (" + e.what() +
             "); starting with empty settings");
        return;
    }
    if (!root.is_object()) {
        Warn("'" + _file.string() + "' does not hold a JSON object; starting with empty settings");
        return;
    }
    // Keys with a value of the wrong kind are dropped one by one: the good ones are still the
    // player's choices.
    std::string dropped;
    for (const auto& [key, value] : root.items()) {
        if (FitsInt(value)) {
            _values[key] = value.get<int>();
        } else {
            dropped += (dropped.empty() ? "" : ", ") + key;
        }
    }
    if (!dropped.empty()) {
        Warn("'" + _file.string() + "': ignoring keys without an integer value: " + dropped);
    }
}

bool SettingsStore::Has(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto found = _values.find(key);
    return found != _values.end() ? found->second : fallback;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (auto found = _values.find(key); found != _values.end()) {
        found->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    Save();
}

void SettingsStore::Save() {
    const std::string text = nlohmann::json(_values).dump(2) + "\n";
    std::string error;
    if (WriteFileAtomically(_file, text, error)) {
        _writeFailing = false;
        return;
    }
    if (!_writeFailing) {
        Warn(error + "; settings kept in memory only");
    }
    _writeFailing = true;
}

void SettingsStore::Warn(const std::string& message) const {
    engine::Log::Warning("settings: " + message);
}

}  // namespace engine
