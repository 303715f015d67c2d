#pragma once
// Keeps the coin total across visits of the page: a reload of the page is a new process to the
// game, but a player who closes the tab expects the coins to be there when they come back.
// Kept in a settings file of its own, with the settings' rules for a missing or corrupt file.
#include <filesystem>
#include <string_view>

#include "engine/storage/SettingsStore.h"

namespace app {

class CoinKeeper {
public:
    static constexpr std::string_view kFileName = "progress.json";

    explicit CoinKeeper(std::filesystem::path file) : _store(std::move(file)) {}

    // Puts the stored total into the game before the level loads.
    void Restore();
    // Writes the total when it changed since the last write.
    void SaveIfChanged();
    // The file was rewritten from outside (the page merged another tab's coins into it): its
    // total becomes the game's, with whatever this tab earned since its last write on top.
    void Reload();

private:
    static constexpr std::string_view kCoinsKey = "coins";

    engine::SettingsStore _store;
    int _saved = 0;
};

}  // namespace app
