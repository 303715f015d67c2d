#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Integer settings by string key, kept in a small JSON object on disk, e.g.
//   { "musicOn": 1, "volume": 80 }
// Storage trouble never stops the game: a missing, unreadable or corrupt file loads as empty
// settings with one warning, and a failed write keeps the value in memory with one warning.
// Every write replaces the whole file atomically, so an interrupted write loses nothing that
// was stored before it. A file that is there but cannot be read (no permission, I/O error) is
// never replaced: it may hold settings this store has not seen. Writes stay in memory until the
// file can be read again, and then go to disk together with what the file held.
class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.json";

    // The store of an application in its per-user configuration folder (see UserDirs.h).
    static SettingsStore ForApp(std::string_view app);

    explicit SettingsStore(std::filesystem::path file);

    // Replaces what is in memory with the file's contents. Writes nothing, so a corrupt file
    // stays as it is for someone to look at until the next SetInt.
    void Load();
    // True while the last Load found a file it could not read, so SetInt leaves it alone.
    bool IsFileUnreadable() const { return _fileUnreadable; }

    bool Has(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const;
    // Stores the value and writes every setting to disk at once. Call Load first, or the
    // file's other keys are replaced by what is in memory.
    void SetInt(std::string_view key, int value);

    const std::filesystem::path& Path() const { return _file; }

private:
    using Values = std::map<std::string, int, std::less<>>;

    // Puts the integer keys of `text` into `values`; false when `text` holds no JSON object.
    bool Parse(const std::string& text, Values& values) const;
    // Reads a file that could not be read before, keeping in memory what was set since. False
    // while it still cannot be read.
    bool CatchUpWithFile();
    void Save();
    void Warn(const std::string& message) const;

    std::filesystem::path _file;
    Values _values;
    bool _fileUnreadable = false;
    // A failing disk fails every write; say so once until a write succeeds again.
    bool _writeFailing = false;
};

}  // namespace engine
