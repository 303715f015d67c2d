#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <vector>

#include "engine/storage/FileIo.h"
#include "engine/storage/SettingsText.h"

namespace engine {

class FileLock;

// Integer settings by string key, kept in a small JSON object on disk, e.g.
//   {
//   "musicOn":1,
//   "volume":80
//   }
// Storage trouble never stops the game: a missing, unreadable or corrupt file loads as empty
// settings with one warning, and a failed write keeps the value in memory with one warning.
//
// Every write replaces the whole file atomically, so an interrupted write loses nothing that
// was stored before it, and merges into what is on disk at that moment under a lock on a lock
// file beside it ("NAME.lock", opened without waiting and only as a regular file): only the
// keys set here since the last write change, so two copies of the game running at once keep
// each other's settings (a key put with Merge::Add adds this copy's delta to the other's total,
// one put with Merge::Raise only ever rises), and keys this store does not know (or cannot read as
// integers) are written back byte for byte as the file spelt them. The file is written compactly
// and never so that this store would refuse it at the next start (larger than kMaxFileBytes): such
// a write keeps the old file and says why. The file keeps its mode. A file that is there but cannot
// be read (no permission, I/O error) is never replaced: it may hold settings this store has not
// seen, so writes stay in memory until it can be read again. A file that is read but is no settings
// object (not JSON, or nested deeper than kMaxSettingsDepth) is renamed aside
// ("NAME.bad-DATE-TIME", the warning says where) before a new one is written. Temporary files
// (".NAME.nailrush-tmp-XXXXXX") left by a copy that was killed while writing are removed at the
// next Load or write. Values still in memory only when the store goes away get one last try;
// if that fails too, an error names them.
class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.json";
    // How long a write waits for another copy to let go of the lock before it gives up and
    // keeps the value in memory for the next write.
    static constexpr std::chrono::milliseconds kLockPatience{1000};
    // The last try, when the store goes away: longer, since nothing else waits on it then.
    static constexpr std::chrono::milliseconds kExitPatience{5000};

    // The store of an application in its per-user configuration folder (see UserDirs.h).
    static SettingsStore ForApp(std::string_view app);

    explicit SettingsStore(std::filesystem::path file);
    // Writes what is still only in memory, or says as an error which values are lost.
    ~SettingsStore();
    // A store moved from has nothing left to write.
    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&&) = delete;

    // Replaces what is in memory with the file's contents. Writes no settings, so a corrupt file
    // stays as it is for someone to look at until the next SetInt.
    void Load();
    // True while the last Load found a file it could not read, so SetInt leaves it alone.
    bool IsFileUnreadable() const { return _fileUnreadable; }

    bool Has(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const;
    // Stores the value and writes it to disk, merged into what the file holds then.
    void SetInt(std::string_view key, int value);

    // How a value set here meets the file's value for the same key when it is written: the
    // file's is replaced, `delta` is added to it (a total that two copies both change, such as
    // coins earned in each), or it is raised to the value and never lowered (a furthest point).
    enum class Merge { Replace, Add, Raise };
    // Puts a change in memory without writing it; Flush writes every change put so far in one
    // write. An Add put twice adds both deltas.
    void Put(std::string_view key, int value, Merge merge = Merge::Replace);
    // True while values set here have not reached the disk (the lock was held too long, the
    // disk failed).
    bool HasUnwritten() const { return !_pending.empty(); }
    // Writes what is still only in memory, waiting up to `patience` for the lock. True when
    // nothing is left unwritten.
    bool Flush(std::chrono::milliseconds patience);
    // How long the last flush, when the store goes away, waits for the lock.
    void SetExitPatience(std::chrono::milliseconds patience) { _exitPatience = patience; }

    const std::filesystem::path& Path() const { return _file; }
    std::filesystem::path LockPath() const;

private:
    using Values = std::map<std::string, int, std::less<>>;
    struct Change {
        int value = 0;  // the new value, or for Add the delta still to add
        Merge merge = Merge::Replace;
    };
    using Changes = std::map<std::string, Change, std::less<>>;
    static constexpr size_t kMaxFileBytes = 1u << 20;

    ReadResult ReadFile(std::string& text, std::string& error) const;

    // Puts the integer keys of `text` into `values`; false when `text` holds no JSON object.
    bool Parse(const std::string& text, Values& values) const;
    // False when something set here is still not on disk.
    bool Save(std::chrono::milliseconds patience = kLockPatience);
    // The value a change writes over what the file holds for the key.
    static int Merged(const std::vector<SettingsMember>& members, std::string_view key,
                      const Change& change);
    // Under the lock: what the file holds now, as JSON, with the pending keys set. False when
    // the file must not be written (it cannot be read, or a bad one cannot be moved aside).
    bool MergeWithFile(std::string& merged);
    void WarnWriteFailed(const std::string& error);
    void Warn(const std::string& message) const;

    std::filesystem::path _file;
    Values _values;
    Changes _pending;  // set here, not yet on disk
    std::chrono::milliseconds _exitPatience = kExitPatience;
    bool _fileUnreadable = false;
    // A failing disk fails every write; say so once until a write succeeds again.
    bool _writeFailing = false;
};

}  // namespace engine
