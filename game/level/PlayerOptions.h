#pragma once
// The player's options beyond the two switches: striking with two taps instead of a hold,
// reduced motion, larger text and the language. Like the switches they are process-wide, kept
// in the same settings file (GameSettings' store, with its rules) and restored from it once;
// a key never written takes the system's word where it has one (reduced motion, language).
// None of them changes the game: they change how the finger is read, what is drawn and in
// which words.
#include <array>
#include <string>
#include <string_view>

namespace game {

class PlayerOptions {
public:
    // "" follows the system's language; otherwise one of the string table's languages.
    static bool TapToCharge();
    static bool ReducedMotion();
    static bool LargeText();
    static const std::string& LanguageSetting();

    static void SetTapToCharge(bool on);
    static void SetReducedMotion(bool on);
    static void SetLargeText(bool on);
    static void SetLanguage(std::string_view tag);

    // The running engine's pointer follows the tap option (SettingsMenu calls this when the
    // scene wakes and when the option changes, so a new engine gets it too).
    static void ApplyToInput();
    // Restored again from the store at the next read, as a fresh launch would.
    static void ForgetForRelaunch() { _restored = false; }

    static constexpr std::string_view kTapKey = "tapToCharge";
    static constexpr std::string_view kMotionKey = "reducedMotion";
    static constexpr std::string_view kLargeTextKey = "largeText";
    // The store keeps integers: the language is its place in the table's list, 0 for "follow
    // the system".
    static constexpr std::string_view kLanguageKey = "language";
    // The languages the player can choose, in the order the setting steps through them.
    static constexpr std::array<std::string_view, 3> kLanguages = {"en", "pt-BR", "de"};
    // The language the player reads: the setting, else the system's if the table has it (by
    // its full tag, then by its language alone), else English.
    static std::string_view Language();
    static std::string_view LanguageFor(std::string_view setting, std::string_view system);

private:
    static void RestoreOnce();

    static inline bool _restored = false;
    static inline bool _tapToCharge = false;
    static inline bool _reducedMotion = false;
    static inline bool _largeText = false;
    static inline std::string _language;
};

}  // namespace game
