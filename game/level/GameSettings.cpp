#include "game/level/GameSettings.h"

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.h"

using namespace engine;

namespace game {

Handle<GameSettings> GameSettings::main;

namespace {
Registrar<GameSettings> registrar([](auto& t) {
    t.BoolOp("SetVibration", &GameSettings::SetVibration);
    t.BoolOp("SetSFX", &GameSettings::SetSFX);
});

// A key never written reads as on: a fresh install should not start mute.
constexpr int kNeverWritten = 1;

// A fresh install has no file yet, which is no trouble worth a warning; the store warns about
// files that are there but cannot be read.
SettingsStore OpenStore(std::string_view app) {
    SettingsStore store = SettingsStore::ForApp(app);
    std::error_code error;
    if (std::filesystem::exists(store.Path(), error))
        store.Load();
    return store;
}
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
}

void GameSettings::SetVibration(bool state) {
    _restored = true;
    _isVibrationEnabled = state;
    Store(_vibrationKey, state);
}

void GameSettings::SetSFX(bool state) {
    _restored = true;
    _isSFXEnabled = state;
    Store(_sfxKey, state);
}

void GameSettings::RestoreOnce() {
    if (_restored)
        return;
    _restored = true;
    SettingsStore store = OpenStore(kAppName);
    _isVibrationEnabled = store.GetInt(_vibrationKey, kNeverWritten) != 0;
    _isSFXEnabled = store.GetInt(_sfxKey, kNeverWritten) != 0;
}

// Loads before writing so the other key, and anything else in the file, is kept.
void GameSettings::Store(std::string_view key, bool state) {
    SettingsStore store = OpenStore(kAppName);
    store.SetInt(key, state ? 1 : 0);
}

void GameSettings::ShowFlags() {
    if (Toggle* toggle = _vibrationToggle.Get())
        toggle->SetIsOnWithoutNotify(_isVibrationEnabled);
    if (Toggle* toggle = _sfxToggle.Get())
        toggle->SetIsOnWithoutNotify(_isSFXEnabled);
}

}  // namespace game
