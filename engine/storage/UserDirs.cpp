/*
 * Picks an application's per-user configuration and data folders. The first usable answer wins: an
 * override variable named after the application, the XDG base folder, then a folder under the
 * home. Paths are only computed, not created or checked.
 */
#include "engine/storage/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Unset and empty variables look the same to callers, so both fall through to the next choice.
std::string EnvOrEmpty(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

// Letters are uppercased and anything but letters and digits becomes an underscore: "my-game" with
// "_DATA_DIR" gives MY_GAME_DATA_DIR.
std::string OverrideVariable(std::string_view app, std::string_view suffix) {
    std::string name;
    for (char c : app) {
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name + std::string(suffix);
}

// $HOME can be unset under service managers; the password database still knows the home.
std::filesystem::path HomeDir() {
    if (std::string home = EnvOrEmpty("HOME"); !home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

std::filesystem::path UserDir(std::string_view app, std::string_view overrideSuffix,
                              const char* xdgVariable, const char* homeFallback) {
    // The override names the complete folder: the application's name is not appended, and a
    // relative path is accepted.
    if (std::string dir = EnvOrEmpty(OverrideVariable(app, overrideSuffix)); !dir.empty()) {
        return dir;
    }
    // XDG says a relative value is invalid and must be ignored.
    if (std::filesystem::path base = EnvOrEmpty(xdgVariable); base.is_absolute()) {
        return base / app;
    }
    return HomeDir() / homeFallback / app;
}

}  // namespace

std::filesystem::path UserConfigDir(std::string_view app) {
    return UserDir(app, "_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataDir(std::string_view app) {
    return UserDir(app, "_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

}  // namespace engine
