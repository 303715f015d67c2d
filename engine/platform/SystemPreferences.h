#pragma once
// What the player already told the system: that motion should be kept down (a browser's
// `prefers-reduced-motion`) and which language they read. The platform sets them at start-up
// (the browser build from the page; the desktop from LANG and LC_*), and the game reads them as
// the defaults of its own settings. Process-wide like the platform they describe.
#include <string>
#include <string_view>

namespace engine {

class SystemPreferences {
public:
    static bool ReducedMotion() { return _reducedMotion; }
    static void SetReducedMotion(bool on) { _reducedMotion = on; }
    // A language tag such as "pt-BR" or "de", or "" when the system does not say.
    static const std::string& Language() { return _language; }
    static void SetLanguage(std::string tag) { _language = std::move(tag); }

    // The tag the desktop's locale variables name, in the order the C library reads them
    // (LC_ALL, LC_MESSAGES, LANG); "" for none or for the neutral "C" and "POSIX" locales.
    static std::string LanguageFromLocaleEnv();
    // "pt_BR.UTF-8" or "de_DE@euro" as a tag: "pt-BR", "de-DE".
    static std::string TagFromLocale(std::string_view locale);

private:
    static inline bool _reducedMotion = false;
    static inline std::string _language;
};

}  // namespace engine
