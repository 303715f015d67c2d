/*
 * Derives a language tag from the locale environment variables: the first one that is not empty is
 * cut at its encoding or modifier, and its underscores become hyphens.
 */
#include "engine/platform/SystemPreferences.h"

#include <cstdlib>

namespace engine {

std::string SystemPreferences::LanguageFromLocaleEnv() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return TagFromLocale(value);  // the first one set decides, as for the C library
    }
    return "";
}

std::string SystemPreferences::TagFromLocale(std::string_view locale) {
    const size_t end = locale.find_first_of(".@");
    locale = locale.substr(0, end);
    // Tested after the cut, so "C.UTF-8" counts as neutral too.
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "";
    std::string tag(locale);
    for (char& c : tag)
        if (c == '_')
            c = '-';
    return tag;
}

}  // namespace engine
