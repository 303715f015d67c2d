#pragma once
// The settings panel: the sound and vibration switches and the player's options (two taps
// instead of a hold, reduced motion, larger text, the language), on a backdrop that takes every
// press while it is open. It lives in a template of its own, opened by the HUD's settings
// button (SettingsMenu); its controls call the operations below, which keep the values where
// GameSettings and PlayerOptions keep them.
#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingsPanel : public engine::Component {
    ENGINE_COMPONENT(SettingsPanel)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    // The controls' state as the options stand (the panel may have been closed while another
    // copy of the game or a test changed them).
    void ShowOptions();

    void SetSFX(bool state);
    void SetVibration(bool state);
    void SetTapToCharge(bool state);
    void SetReducedMotion(bool state);
    void SetLargeText(bool state);
    // Steps to the next language of the list, the system's first.
    void NextLanguage();
    void Close();

private:
    // The engine follows the options at once (the pointer, the bursts, the words).
    void Applied();

    engine::Handle<engine::Toggle> _sfxToggle;
    engine::Handle<engine::Toggle> _vibrationToggle;
    engine::Handle<engine::Toggle> _tapToggle;
    engine::Handle<engine::Toggle> _motionToggle;
    engine::Handle<engine::Toggle> _largeTextToggle;
    // Hidden where the platform knows there is no motor: a switch that switches nothing.
    engine::Handle<engine::GameObject> _vibrationRow;
    engine::Handle<engine::Text> _languageText;  // "LANGUAGE: " and the language's own name
};

}  // namespace game
