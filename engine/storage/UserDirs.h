#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Per-user folders of an application named `app` (a short lower-case folder name).
// Each one can be redirected, for tests and for portable installs, by an environment variable
// named after the app: for "myapp", MYAPP_CONFIG_DIR and MYAPP_DATA_DIR name the folder itself.
// Otherwise the XDG base directories are used, with their usual fallbacks under $HOME.

// $<APP>_CONFIG_DIR, else $XDG_CONFIG_HOME/<app>, else ~/.config/<app>
std::filesystem::path UserConfigDir(std::string_view app);
// $<APP>_DATA_DIR, else $XDG_DATA_HOME/<app>, else ~/.local/share/<app>
std::filesystem::path UserDataDir(std::string_view app);

}  // namespace engine
