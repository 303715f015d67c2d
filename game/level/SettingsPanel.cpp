/*
 * Shows the current settings on the panel's controls and carries the player's changes back. Sound
 * and vibration go to GameSettings; the other options go to PlayerOptions and then through Applied
 * to SettingsMenu, whose ApplyOptions updates the engine and the texts and calls ShowOptions on
 * the open panel again. The panel keeps handles to its controls, not option values of its own.
 */
#include "game/level/SettingsPanel.h"

#include "engine/platform/Haptics.h"
#include "game/level/GameSettings.h"
#include "game/level/PlayerOptions.h"
#include "game/level/SettingsMenu.h"
#include "game/level/Words.h"

using namespace engine;

namespace game {

namespace {

// Set without notifying, because a notification would run the toggle's operation, and through
// Applied come back to ShowOptions, when the panel is only being refreshed.
void Show(const Handle<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.Get())
        t->SetIsOnWithoutNotify(on);
}

}  // namespace

void SettingsPanel::Describe(FieldVisitor& v) {
    v("_sfxToggle", _sfxToggle);
    v("_vibrationToggle", _vibrationToggle);
    v("_tapToggle", _tapToggle);
    v("_motionToggle", _motionToggle);
    v("_largeTextToggle", _largeTextToggle);
    v("_vibrationRow", _vibrationRow);
    v("_languageText", _languageText);
}

// Not in Awake: a toggle's own Awake shows its file's value, and it may wake after this one.
void SettingsPanel::Start() {
    ShowOptions();
}

void SettingsPanel::ShowOptions() {
    Show(_sfxToggle, GameSettings::IsSFXEnabled());
    Show(_vibrationToggle, GameSettings::IsVibrationEnabled());
    Show(_tapToggle, PlayerOptions::TapToCharge());
    Show(_motionToggle, PlayerOptions::ReducedMotion());
    Show(_largeTextToggle, PlayerOptions::LargeText());
    if (Text* language = _languageText.Get())
        language->text =
            Words::Translate("LANGUAGE") + ": " + Words::LanguageName(PlayerOptions::Language());
    if (Haptics::KnownAbsent())
        if (GameObject* row = _vibrationRow.Get())
            row->SetActive(false);
}

void SettingsPanel::SetSFX(bool state) {
    if (GameSettings* settings = GameSettings::main.Get())
        settings->SetSFX(state);
}

void SettingsPanel::SetVibration(bool state) {
    if (GameSettings* settings = GameSettings::main.Get())
        settings->SetVibration(state);
}

void SettingsPanel::SetTapToCharge(bool state) {
    PlayerOptions::SetTapToCharge(state);
    Applied();
}

void SettingsPanel::SetReducedMotion(bool state) {
    PlayerOptions::SetReducedMotion(state);
    Applied();
}

void SettingsPanel::SetLargeText(bool state) {
    PlayerOptions::SetLargeText(state);
    Applied();
}

void SettingsPanel::NextLanguage() {
    // Steps from the language in effect, not from the setting: on a German system with no setting,
    // "de" is at 2 and (2 + 1) % 3 = 0 gives "en". The result is a listed tag, so stepping never
    // returns to "follow the system".
    const std::string_view now = PlayerOptions::Language();
    size_t at = 0;
    while (at < PlayerOptions::kLanguages.size() && PlayerOptions::kLanguages[at] != now)
        ++at;
    PlayerOptions::SetLanguage(
        PlayerOptions::kLanguages[(at + 1) % PlayerOptions::kLanguages.size()]);
    Applied();
}

void SettingsPanel::Applied() {
    if (SettingsMenu* menu = SettingsMenu::main.Get())
        menu->ApplyOptions();
}

void SettingsPanel::Close() {
    // Deactivated, not destroyed, so SettingsMenu::Open finds the same panel through its handle
    // and shows it again.
    gameObject().SetActive(false);
}

}  // namespace game
