/*
 * Keeps each option as a static value backed by an integer in GameSettings' shared store. Getters
 * and setters call RestoreOnce first, so the store is read on first use and the static copies
 * answer after that. Setters change the copy and the store but not the engine, so ApplyToInput has
 * to follow a change of the tap option. Language reduces the setting and the system's tag to one
 * entry of kLanguages.
 */
#include "game/level/PlayerOptions.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/platform/SystemPreferences.h"
#include "game/level/GameSettings.h"

using namespace engine;

namespace game {

namespace {

// Ignores case, so "PT-br" equals "pt-BR". The sizes are compared first because std::equal reads
// as many characters of b as a has.
bool SameTag(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// 1 for the first language of the list, 0 for "follow the system".
int LanguageIndex(std::string_view tag) {
    for (size_t i = 0; i < PlayerOptions::kLanguages.size(); ++i)
        if (PlayerOptions::kLanguages[i] == tag)
            return static_cast<int>(i) + 1;
    return 0;
}

void Store(std::string_view key, int value) {
    GameSettings::SharedStore().SetInt(key, value);
}

}  // namespace

bool PlayerOptions::TapToCharge() {
    RestoreOnce();
    return _tapToCharge;
}

bool PlayerOptions::ReducedMotion() {
    RestoreOnce();
    return _reducedMotion;
}

bool PlayerOptions::LargeText() {
    RestoreOnce();
    return _largeText;
}

const std::string& PlayerOptions::LanguageSetting() {
    RestoreOnce();
    return _language;
}

void PlayerOptions::SetTapToCharge(bool on) {
    RestoreOnce();
    _tapToCharge = on;
    Store(kTapKey, on ? 1 : 0);
}

void PlayerOptions::SetReducedMotion(bool on) {
    RestoreOnce();
    _reducedMotion = on;
    Store(kMotionKey, on ? 1 : 0);
}

void PlayerOptions::SetLargeText(bool on) {
    RestoreOnce();
    _largeText = on;
    Store(kLargeTextKey, on ? 1 : 0);
}

// A tag not written exactly as in kLanguages, "DE" for example, goes back to following the system.
// "de" is stored as 3, its place counted from 1, so reordering kLanguages would change what saved
// files mean.
void PlayerOptions::SetLanguage(std::string_view tag) {
    RestoreOnce();
    const int index = LanguageIndex(tag);
    _language = index > 0 ? std::string(tag) : "";
    Store(kLanguageKey, index);
}

void PlayerOptions::ApplyToInput() {
    if (Engine* engine = Engine::Current())
        engine->input().SetTapToHold(TapToCharge());
}

std::string_view PlayerOptions::Language() {
    return LanguageFor(LanguageSetting(), SystemPreferences::Language());
}

// The view returned points into kLanguages, not at the arguments, so it outlives them. With no
// setting, "fr-FR" fails both passes and gives "en".
std::string_view PlayerOptions::LanguageFor(std::string_view setting, std::string_view system) {
    if (LanguageIndex(setting) > 0)
        return kLanguages[LanguageIndex(setting) - 1];
    for (std::string_view known : kLanguages)
        if (SameTag(known, system))
            return known;
    // "pt-PT" reads Brazilian Portuguese rather than English; "de-AT" reads German.
    const std::string_view base = system.substr(0, system.find('-'));
    for (std::string_view known : kLanguages)
        if (SameTag(known.substr(0, known.find('-')), base))
            return known;
    return kLanguages[0];
}

void PlayerOptions::RestoreOnce() {
    if (_restored)
        return;
    _restored = true;
    const SettingsStore& store = GameSettings::SharedStore();
    _tapToCharge = store.GetInt(kTapKey, 0) != 0;
    // The system's answer is only a default and is not written back, so it keeps deciding at each
    // restore until the option is set.
    _reducedMotion = store.GetInt(kMotionKey, SystemPreferences::ReducedMotion() ? 1 : 0) != 0;
    _largeText = store.GetInt(kLargeTextKey, 0) != 0;
    // A place outside the list, such as 4 with three languages, reads as "follow the system".
    const int index = store.GetInt(kLanguageKey, 0);
    _language = index >= 1 && index <= static_cast<int>(kLanguages.size())
                    ? std::string(kLanguages[index - 1])
                    : "";
}

}  // namespace game
