#include "engine/storage/SettingsStore.h"
#include "engine/core/Log.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/storage/FileIo.h"
#include "engine/storage/FileLock.h"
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

std::filesystem::path SettingsStore::LockPath() const {
    std::filesystem::path lock = _file;
    lock += ".lock";
    return lock;
}

// A settings file is a few hundred bytes; anything much larger, or not a plain file at all
// (a link to a device, a FIFO), is not one, and is left alone like an unreadable file.
ReadResult SettingsStore::ReadFile(std::string& text, std::string& error) const {
    return TryReadWholeFile(_file, text, error, kMaxFileBytes, /*regularOnly=*/true);
}

void SettingsStore::Load() {
    _values.clear();
    _pending.clear();
    _fileUnreadable = false;
    // Leftovers of a copy killed while writing go now, if no copy is writing at this moment
    // (the next write tries again).
    std::error_code missing;
    if (std::filesystem::is_directory(_file.parent_path().empty() ? "." : _file.parent_path(),
                                      missing)) {
        FileLock lock;
        std::string busy;
        if (lock.Acquire(LockPath(), std::chrono::milliseconds(0), busy)) {
            RemoveLeftoverTemporaries(_file);
        }
    }
    std::string text;
    std::string error;
    switch (ReadFile(text, error)) {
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
        Warn("'" + _file.string() +
             "': keys without an integer value are left in the file but not read: " + dropped);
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
    for (Values* values : {&_values, &_pending}) {
        if (auto found = values->find(key); found != values->end()) {
            found->second = value;
        } else {
            values->emplace(std::string(key), value);
        }
    }
    Save();
}

void SettingsStore::Save() {
    // A file known to be unreadable that still is: nothing to do, and nothing new to say.
    std::string text;
    std::string error;
    if (_fileUnreadable && ReadFile(text, error) == ReadResult::Failed) {
        return;
    }
    const std::filesystem::path folder = _file.has_parent_path() ? _file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        WarnWriteFailed("cannot create folder '" + folder.string() + "': " + ec.message());
        return;
    }
    FileLock lock;
    if (!lock.Acquire(LockPath(), kLockPatience, error)) {
        WarnWriteFailed(error);
        return;
    }
    RemoveLeftoverTemporaries(_file);
    std::string merged;
    if (!MergeWithFile(merged)) {
        return;
    }
    if (!WriteFileAtomically(_file, merged, error)) {
        WarnWriteFailed(error);
        return;
    }
    _pending.clear();
    _writeFailing = false;
}

// Quiet while the file stays unreadable: Load has said so, and a toggle pressed ten times
// should not say it ten times more.
bool SettingsStore::MergeWithFile(std::string& merged) {
    std::string text;
    std::string error;
    nlohmann::json root = nlohmann::json::object();
    const ReadResult read = ReadFile(text, error);
    if (read == ReadResult::Failed) {
        if (!_fileUnreadable) {
            Warn(error + "; settings kept in memory only, the file is left as it is");
        }
        _fileUnreadable = true;
        return false;
    }
    _fileUnreadable = false;
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (read == ReadResult::Read && !blank) {
        std::string why = "not a JSON object";
        nlohmann::json parsed;
        try {
            parsed = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            why = e.what();
        }
        if (parsed.is_object()) {
            root = std::move(parsed);
        } else {
            std::filesystem::path keptAs;
            if (!MoveAside(_file, keptAs, error)) {
                WarnWriteFailed(error);
                return false;
            }
            Warn("'" + _file.string() + "' held no settings (" + why + "); it is kept as '" +
                 keptAs.string() + "' and a new one is written");
        }
    }
    for (const auto& [key, value] : _pending) {
        root[key] = value;
    }
    // What other copies stored since shows here too.
    _values.clear();
    for (const auto& [key, value] : root.items()) {
        if (FitsInt(value)) {
            _values[key] = value.get<int>();
        }
    }
    merged = root.dump(2) + "\n";
    return true;
}

void SettingsStore::WarnWriteFailed(const std::string& error) {
    if (!_writeFailing) {
        Warn(error + "; settings kept in memory only");
    }
    _writeFailing = true;
}

void SettingsStore::Warn(const std::string& message) const {
    engine::Log::Warning("settings: " + message);
}

}  // namespace engine
