#include "game/level/SettingsMenu.h"

#include "engine/core/RectTransform.h"
#include "engine/scene3d/EffectsSettings.h"
#include "game/level/PlayerOptions.h"
#include "game/level/SceneWords.h"
#include "game/level/SettingsPanel.h"

using namespace engine;

namespace game {

Handle<SettingsMenu> SettingsMenu::main;

void SettingsMenu::Describe(FieldVisitor& v) {
    v("_panelTemplate", _panelTemplate);
    v("_panelParent", _panelParent);
    v("_reducedParticleShare", _reducedParticleShare, Range(0.0f, 1.0f, "a share"));
}

void SettingsMenu::Awake() {
    main = this;
    // The texts wake in the player's words on their own (SceneWords::Start).
    ApplyToEngine();
}

void SettingsMenu::ApplyToEngine() {
    PlayerOptions::ApplyToInput();
    engine().GetOrAdd<EffectsSettings>().particleShare =
        PlayerOptions::ReducedMotion() ? _reducedParticleShare : 1.0f;
}

void SettingsMenu::ApplyOptions() {
    ApplyToEngine();
    for (SceneWords* words : scene().FindAllOfType<SceneWords>(true))
        words->Apply();
    if (SettingsPanel* panel = OpenPanel())
        panel->ShowOptions();
}

void SettingsMenu::Open() {
    GameObject* panel = _panel.Get();
    if (!panel) {
        if (_panelTemplate.Empty())
            return;
        panel = scene().Instantiate(_panelTemplate, _panelParent.Get(), false);
        if (!panel)
            return;
        // The template's root was placed against the screen it was loaded on; under the
        // canvas it covers the canvas, as its file's anchors say.
        if (auto* rect = dynamic_cast<RectTransform*>(&panel->transform()))
            rect->SetAnchoredPosition({0, 0});
        _panel = panel;
    }
    panel->SetActive(true);
    if (SettingsPanel* settings = panel->GetComponent<SettingsPanel>())
        settings->ShowOptions();
}

SettingsPanel* SettingsMenu::OpenPanel() const {
    GameObject* panel = _panel.Get();
    if (!panel || !panel->ActiveSelf())
        return nullptr;
    return panel->GetComponent<SettingsPanel>();
}

}  // namespace game
