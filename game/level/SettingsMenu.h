#pragma once
// The HUD's settings button: opens the settings panel, made from its own template the first
// time and shown again after that. It also hands the player's options to the engine when the
// scene wakes and whenever the panel changes one: the tap option to the pointer, reduced motion
// to the particle bursts, so every level (and every reload) plays them the same way.
#include "engine/core/Core.h"

namespace game {

class SettingsPanel;

class SettingsMenu : public engine::Component {
    ENGINE_COMPONENT(SettingsMenu)
public:
    static engine::Handle<SettingsMenu> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    // The engine, every text and the open panel follow the options as they stand.
    void ApplyOptions();

    void Open();
    // The open panel, or null (never opened, or closed).
    SettingsPanel* OpenPanel() const;

private:
    void ApplyToEngine();

    engine::TemplateRef _panelTemplate;
    engine::Handle<engine::Transform> _panelParent;  // the canvas the panel covers
    engine::Handle<engine::GameObject> _panel;       // made on the first Open
    float _reducedParticleShare = 0.3f;  // of each burst's particles under reduced motion, 0 to 1
};

}  // namespace game
