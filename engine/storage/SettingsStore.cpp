#include "engine/storage/SettingsStore.h"
#include "engine/core/Log.h"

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
    _fileUnreadable = false;
    std::string text;
    std::string error;
    switch (TryReadWholeFile(_file, text, error)) {
        case ReadResult::Missing:
            Warn(error + "; starting with empty settings");
            return;
        case ReadResult::Failed:
            _fileUnreadable = true;
            Warn(error +
                 "; starting with empty settings, kept in memory only, the file is left "
                 "as it is");
            return;
        case ReadResult::Read:
            Parse(text, _values);
            return;
    }
}

bool SettingsStore::Parse(const std::string& text, Values& values) const {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Warn("'" + _file.string() + "' is not valid JSON (" + e.what() +
             "); starting with empty settings");
        return false;
    }
    if (!root.is_object()) {
        Warn("'" + _file.string() + "' does not hold a JSON object; starting with empty settings");
        return false;
    }
    // Keys with a value of the wrong kind are dropped one by one: the good ones are still the
    // player's choices.
    std::string dropped;
    for (const auto& [key, value] : root.items()) {
        if (FitsInt(value)) {
            values[key] = value.get<int>();
        } else {
            dropped += (dropped.empty() ? "" : ", ") + key;
        }
    }
    if (!dropped.empty()) {
        Warn("'" + _file.string() + "': ignoring keys without an integer value: " + dropped);
    }
    return true;
}

// Quiet while the file stays unreadable: Load has said so, and a toggle pressed ten times
// should not say it ten times more.
bool SettingsStore::CatchUpWithFile() {
    std::string text;
    std::string error;
    const ReadResult result = TryReadWholeFile(_file, text, error);
    if (result == ReadResult::Failed) {
        return false;
    }
    _fileUnreadable = false;
    Values fromFile;
    if (result == ReadResult::Read && Parse(text, fromFile)) {
        _values.merge(fromFile);  // keys set in memory since win over the file's
    }
    return true;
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
    if (_fileUnreadable && !CatchUpWithFile()) {
        return;
    }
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
