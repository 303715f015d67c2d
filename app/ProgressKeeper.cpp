#include "app/ProgressKeeper.h"

#include <algorithm>
#include <string>

#include "engine/storage/UserDirs.h"
#include "game/level/LevelProgress.h"
#include "game/level/PlayerProgress.h"

namespace app {

namespace {
using Merge = engine::SettingsStore::Merge;
using game::PlayerProgress;

constexpr std::string_view kCoinsKey = "coins";
constexpr std::string_view kLevelKey = "level";
constexpr std::string_view kLookKey = "look";
constexpr std::string_view kLessonKey = "lesson";

std::string OwnedKey(int look) {
    return "owned." + std::to_string(look);
}
}  // namespace

std::filesystem::path ProgressKeeper::DefaultFile() {
    return engine::UserDataDir("nailrush") / kFileName;
}

ProgressKeeper::Snapshot ProgressKeeper::Current() {
    Snapshot now;
    now.coins = game::LevelProgress::Coins();
    now.levelReached = PlayerProgress::LevelReached();
    now.owned = PlayerProgress::OwnedLooks();
    now.look = PlayerProgress::ChosenLook();
    now.lesson = PlayerProgress::LessonLearnt();
    return now;
}

void ProgressKeeper::Restore() {
    PlayerProgress::Reset();
    game::LevelProgress::SetCoins(0);
    if (_store) {
        // A first launch has no file yet, which is no trouble worth a warning; a file that may
        // be there but cannot be looked at is loaded all the same, so it is never replaced.
        std::error_code error;
        if (std::filesystem::exists(_store->Path(), error) || error)
            _store->Load();
        ReadStore(0);
    }
    PlayerProgress::SetLevelPlaying(PlayerProgress::LevelReached());
    _saved = Current();
    _revision = PlayerProgress::Revision();
}

// A hand-edited or damaged file may say anything: a total is never below zero, a level is one
// the game has, and a chosen look is one that was bought.
void ProgressKeeper::ReadStore(int unsavedCoins) {
    const engine::SettingsStore& store = *_store;
    game::LevelProgress::SetCoins(std::max(0, store.GetInt(kCoinsKey, 0)) + unsavedCoins);
    PlayerProgress::ReachLevel(store.GetInt(kLevelKey, 1));
    for (int look = 1; look <= kMaxLookId; ++look)
        if (store.GetInt(OwnedKey(look), 0) != 0)
            PlayerProgress::AddLook(look);
    const int look = store.GetInt(kLookKey, PlayerProgress::kFirstLook);
    if (PlayerProgress::OwnsLook(look))
        PlayerProgress::ChooseLook(look);
    if (store.GetInt(kLessonKey, 0) != 0)
        PlayerProgress::LearnLesson();
}

void ProgressKeeper::Reload() {
    if (!_store)
        return;
    const int unsaved = game::LevelProgress::Coins() - _saved.coins;
    _store->Load();
    ReadStore(unsaved);
    _saved = Current();
    _saved.coins -= unsaved;
    _revision = PlayerProgress::Revision();
}

void ProgressKeeper::SaveIfChanged() {
    if (!_store)
        return;
    const Snapshot now = Current();
    if (now.coins == _saved.coins && PlayerProgress::Revision() == _revision)
        return;
    engine::SettingsStore& store = *_store;
    // Coins as what this copy earned or spent since its last write, so another copy's are kept.
    if (now.coins != _saved.coins)
        store.Put(kCoinsKey, now.coins - _saved.coins, Merge::Add);
    if (now.levelReached != _saved.levelReached)
        store.Put(kLevelKey, now.levelReached, Merge::Raise);
    for (int look : now.owned)
        if (!_saved.owned.count(look))
            store.Put(OwnedKey(look), 1);
    if (now.look != _saved.look)
        store.Put(kLookKey, now.look);
    if (now.lesson != _saved.lesson)
        store.Put(kLessonKey, 1, Merge::Raise);
    // What could not be written stays in the store's memory for its next write.
    store.Flush(engine::SettingsStore::kLockPatience);
    _saved = now;
    _revision = PlayerProgress::Revision();
}

}  // namespace app
