#pragma once
// The player's two switches, vibration and sound effects. Each toggle of the settings screen
// calls its setter with the new state; the flag is static, so it outlives a reload of the
// level, and the value is also written to the settings store so that it outlives the process.
//
// At launch both flags are restored from the store (a key never written counts as on: a fresh
// install plays sound), and the toggles are shown in that state when the scene begins.
//
// One store serves the whole process, like the flags: it warns once about a file it cannot read
// or a folder it cannot write, however often the player toggles, and it remembers that a file it
// could not read must not be replaced.
#include <optional>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Toggle.h"

namespace game {

class GameSettings : public engine::Component {
    ENGINE_COMPONENT(GameSettings)
public:
    static engine::Handle<GameSettings> main;

    static bool IsVibrationEnabled();
    static bool IsSFXEnabled();

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void SetVibration(bool state);
    void SetSFX(bool state);

    // Forgets the flags and the store, so the next read opens the store and restores the flags
    // from it as a fresh launch would. Tests use it to play a new process.
    static void ForgetForRelaunch();
    // Closes the store before the program ends: a switch that could not be written while
    // another copy held the lock gets its last try now, and is reported if it fails, while the
    // log still works (statics go in no order the store could rely on).
    static void CloseStore() { _store.reset(); }
    // The one store of the process, opened and read on first use; the player's other options
    // (PlayerOptions) are kept in it too, so every write keeps every key.
    static engine::SettingsStore& SharedStore() { return OpenStore(); }

private:
    static constexpr std::string_view _vibrationKey = "vEnabled";
    static constexpr std::string_view _sfxKey = "sfxEnabled";
    static constexpr std::string_view kAppName = "nailrush";

    static void RestoreOnce();
    static engine::SettingsStore& OpenStore();
    static void Store(std::string_view key, bool state);
    void ShowFlags();

    static inline bool _restored = false;
    static inline bool _isVibrationEnabled = true;
    static inline bool _isSFXEnabled = true;
    static inline std::optional<engine::SettingsStore> _store;

    engine::Handle<engine::Toggle> _vibrationToggle;
    engine::Handle<engine::Toggle> _sfxToggle;
};

}  // namespace game
