#include "engine/storage/SettingsStore.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/storage/FileIo.h"
#include "engine/storage/FileLock.h"
#include "engine/storage/SettingsText.h"
#include "engine/storage/UserDirs.h"

namespace engine {

namespace {
// Sums stop at the ends of int: a stored total never wraps round to the other sign.
int Added(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// What the file holds for `key` as an integer; nothing there (or no integer) counts as 0 for a
// sum and as no floor for a raise.
std::optional<int> FileValue(const std::vector<SettingsMember>& members, std::string_view key) {
    for (const SettingsMember& m : members)
        if (m.key == key)
            return m.value;
    return std::nullopt;
}
}  // namespace

int SettingsStore::Merged(const std::vector<SettingsMember>& members, std::string_view key,
                          const Change& change) {
    const std::optional<int> file = FileValue(members, key);
    switch (change.merge) {
        case Merge::Add:
            return Added(file.value_or(0), change.value);
        case Merge::Raise:
            return file ? std::max(*file, change.value) : change.value;
        case Merge::Replace:
            break;
    }
    return change.value;
}

SettingsStore SettingsStore::ForApp(std::string_view app) {
    return SettingsStore(UserConfigDir(app) / kFileName);
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {}

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : _file(std::move(other._file)),
      _values(std::move(other._values)),
      _pending(std::exchange(other._pending, {})),
      _exitPatience(other._exitPatience),
      _fileUnreadable(other._fileUnreadable),
      _writeFailing(other._writeFailing) {}

// The last chance for a value that could not be written while another copy held the lock: a
// toggle the player made is not lost without a word.
SettingsStore::~SettingsStore() {
    if (_pending.empty() || Flush(_exitPatience)) {
        return;
    }
    std::string keys;
    for (const auto& [key, change] : _pending) {
        const char* how = change.merge == Merge::Add ? " += " : " = ";
        keys += (keys.empty() ? "" : ", ") + key + how + std::to_string(change.value);
    }
    engine::Log::Error("settings: '" + _file.string() +
                       "' was not written, these values are lost: " + keys);
}

bool SettingsStore::Flush(std::chrono::milliseconds patience) {
    return _pending.empty() || Save(patience);
}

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
    std::vector<SettingsMember> members;
    std::string why;
    if (!SplitSettings(text, members, why)) {
        Warn("'" + _file.string() + "' holds no settings (" + why +
             "); starting with empty settings");
        return false;
    }
    // Keys with a value of the wrong kind are dropped one by one: the good ones are still the
    // player's choices.
    std::string dropped;
    for (const SettingsMember& m : members) {
        if (m.value) {
            values[m.key] = *m.value;
        } else {
            dropped += (dropped.empty() ? "" : ", ") + m.key;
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
    Put(key, value);
    Save();
}

// A key is meant to be put with one kind of merge. Mixed, the later kind meets what this store
// holds for the key, and the result replaces the file's value.
void SettingsStore::Put(std::string_view key, int value, Merge merge) {
    const int known = GetInt(key, 0);
    const int now = merge == Merge::Add     ? Added(known, value)
                    : merge == Merge::Raise ? std::max(known, value)
                                            : value;
    _values[std::string(key)] = now;
    auto pending = _pending.find(key);
    if (pending == _pending.end()) {
        _pending.emplace(std::string(key), Change{value, merge});
        return;
    }
    Change& change = pending->second;
    if (change.merge != merge)
        change = {now, Merge::Replace};
    else if (merge == Merge::Add)
        change.value = Added(change.value, value);
    else if (merge == Merge::Raise)
        change.value = std::max(change.value, value);
    else
        change.value = value;
}

bool SettingsStore::Save(std::chrono::milliseconds patience) {
    // A file known to be unreadable that still is: nothing to do, and nothing new to say.
    std::string text;
    std::string error;
    if (_fileUnreadable && ReadFile(text, error) == ReadResult::Failed) {
        return false;
    }
    const std::filesystem::path folder = _file.has_parent_path() ? _file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        WarnWriteFailed("cannot create folder '" + folder.string() + "': " + ec.message());
        return false;
    }
    FileLock lock;
    if (!lock.Acquire(LockPath(), patience, error)) {
        WarnWriteFailed(error);
        return false;
    }
    RemoveLeftoverTemporaries(_file);
    std::string merged;
    if (!MergeWithFile(merged)) {
        return false;
    }
    if (!WriteFileAtomically(_file, merged, error)) {
        WarnWriteFailed(error);
        return false;
    }
    _pending.clear();
    _writeFailing = false;
    return true;
}

// Quiet while the file stays unreadable: Load has said so, and a toggle pressed ten times
// should not say it ten times more.
bool SettingsStore::MergeWithFile(std::string& merged) {
    std::string text;
    std::string error;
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
    std::vector<SettingsMember> members;
    std::string why;
    if (read == ReadResult::Read && !blank && !SplitSettings(text, members, why)) {
        std::filesystem::path keptAs;
        if (!MoveAside(_file, keptAs, error)) {
            WarnWriteFailed(error);
            return false;
        }
        Warn("'" + _file.string() + "' held no settings (" + why + "); it is kept as '" +
             keptAs.string() + "' and a new one is written");
    }
    for (const auto& [key, change] : _pending) {
        SetSettingsMember(members, key, Merged(members, key, change));
    }
    merged = JoinSettings(members);
    // Never a file this store would refuse at its next start: the old one stays instead.
    std::vector<SettingsMember> check;
    if (merged.size() > kMaxFileBytes) {
        why = "it would be larger than the limit of " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (!SplitSettings(merged, check, why)) {
        why = "it would not read back: " + why;
    } else {
        why.clear();
    }
    if (!why.empty()) {
        WarnWriteFailed("not writing '" + _file.string() + "': " + why);
        return false;
    }
    // What other copies stored since shows here too.
    _values.clear();
    for (const SettingsMember& m : members) {
        if (m.value) {
            _values[m.key] = *m.value;
        }
    }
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
