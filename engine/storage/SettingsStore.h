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
// was stored before it.
class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.json";

    // The store of an application in its per-user configuration folder (see UserDirs.h).
    static SettingsStore ForApp(std::string_view app);

    explicit SettingsStore(std::filesystem::path file);

    // Replaces what is in memory with the file's contents. Writes nothing, so a corrupt file
    // stays as it is for someone to look at until the next SetInt.
    void Load();

    bool Has(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const;
    // Stores the value and writes every setting to disk at once. Call Load first, or the
    // file's other keys are replaced by what is in memory.
    void SetInt(std::string_view key, int value);

    const std::filesystem::path& Path() const { return _file; }

private:
    void Save();
    void Warn(const std::string& message) const;

    std::filesystem::path _file;
    std::map<std::string, int, std::less<>> _values;
    // A failing disk fails every write; say so once until a write succeeds again.
    bool _writeFailing = false;
};

}  // namespace engine
