#include "game/level/GameSettings.h"

#include <filesystem>
#include <string>

#include "engine/platform/Haptics.h"
#include "engine/storage/SettingsStore.h"
#include "game/level/PlayerOptions.h"

using namespace engine;

namespace game {

Handle<GameSettings> GameSettings::main;

namespace {
// A key never written reads as on: a fresh install should not start mute.
constexpr int kNeverWritten = 1;
}  // namespace

bool GameSettings::IsVibrationEnabled() {
    RestoreOnce();
    return _isVibrationEnabled;
}

bool GameSettings::IsSFXEnabled() {
    RestoreOnce();
    return _isSFXEnabled;
}

void GameSettings::Describe(FieldVisitor& v) {
    v("_vibrationToggle", _vibrationToggle);
    v("_sfxToggle", _sfxToggle);
}

void GameSettings::Awake() {
    main = this;
    RestoreOnce();
}

// Not in Awake: a toggle's own Awake shows its scene value, and it may wake after this one.
void GameSettings::Start() {
    ShowFlags();
    // A switch that switches nothing is left out where the platform knows there is no motor.
    if (Haptics::KnownAbsent())
        if (Toggle* toggle = _vibrationToggle.Get())
            toggle->gameObject().SetActive(false);
}

// Restores first: the store must have read the file before it writes it, or the other switch
// would be lost.
void GameSettings::SetVibration(bool state) {
    RestoreOnce();
    _isVibrationEnabled = state;
    Store(_vibrationKey, state);
}

void GameSettings::SetSFX(bool state) {
    RestoreOnce();
    _isSFXEnabled = state;
    Store(_sfxKey, state);
}

void GameSettings::ForgetForRelaunch() {
    _restored = false;
    _store.reset();
    PlayerOptions::ForgetForRelaunch();
}

void GameSettings::RestoreOnce() {
    if (_restored)
        return;
    _restored = true;
    const SettingsStore& store = OpenStore();
    _isVibrationEnabled = store.GetInt(_vibrationKey, kNeverWritten) != 0;
    _isSFXEnabled = store.GetInt(_sfxKey, kNeverWritten) != 0;
}

// Loaded once, before the first write, so the other key and anything else in the file is kept.
// A fresh install has no file yet, which is no trouble worth a warning; a file that may be there
// but cannot even be looked at is loaded all the same, so the store knows not to replace it.
SettingsStore& GameSettings::OpenStore() {
    if (!_store) {
        _store.emplace(SettingsStore::ForApp(kAppName));
        std::error_code error;
        if (std::filesystem::exists(_store->Path(), error) || error)
            _store->Load();
    }
    return *_store;
}

void GameSettings::Store(std::string_view key, bool state) {
    OpenStore().SetInt(key, state ? 1 : 0);
}

void GameSettings::ShowFlags() {
    if (Toggle* toggle = _vibrationToggle.Get())
        toggle->SetIsOnWithoutNotify(_isVibrationEnabled);
    if (Toggle* toggle = _sfxToggle.Get())
        toggle->SetIsOnWithoutNotify(_isSFXEnabled);
}

}  // namespace game
