#pragma once
// Keeps the player's progress between launches: the level reached, the coin total, the hammer
// looks bought and the one chosen, and whether the first-time lesson is done. One small file
// with every rule of the settings store (whole writes, a lock for two copies, a damaged file kept
// aside and named, keys it does not know kept, a bounded size), in the user's data folder on the
// desktop and in the page's storage on the web. Two copies playing at once add up their coins
// and keep the furthest level either reached.
//
// A keeper without a file keeps nothing: the progress starts empty and lives in memory, as
// unattended runs want it so that their traces do not depend on earlier runs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include "engine/storage/SettingsStore.h"

namespace app {

class ProgressKeeper {
public:
    static constexpr std::string_view kFileName = "progress.json";
    // Look ids a file may name; the looks' own data keeps to them.
    static constexpr int kMaxLookId = 63;

    ProgressKeeper() = default;
    explicit ProgressKeeper(std::filesystem::path file) { Open(std::move(file)); }
    // From now on the progress is kept in `file` (read at the next Restore).
    void Open(std::filesystem::path file) { _store.emplace(std::move(file)); }

    // The file in the user's data folder, where a player's own runs keep their progress.
    static std::filesystem::path DefaultFile();

    // Empties the game's progress, then puts the stored one into it (before the first level
    // loads). The level to play becomes the level reached.
    void Restore();
    // Writes what changed since the last write, in one write.
    void SaveIfChanged();
    // The file was rewritten from outside (the page merged another tab's progress into it): its
    // progress becomes the game's, with whatever this copy earned since its last write on top.
    void Reload();

    bool KeepsFile() const { return _store.has_value(); }
    const std::filesystem::path* File() const { return _store ? &_store->Path() : nullptr; }

private:
    // What was last written (or read), to find what changed.
    struct Snapshot {
        int coins = 0;
        int levelReached = 1;
        std::set<int> owned;
        int look = 0;
        bool lesson = false;
    };
    static Snapshot Current();
    void ReadStore(int unsavedCoins);

    std::optional<engine::SettingsStore> _store;
    Snapshot _saved;
    uint64_t _revision = 0;  // of the game's progress when last written
};

}  // namespace app
