#pragma once
// What the player has made of the game beyond one level: the level being played and the
// furthest one reached, the hammer looks bought and the one chosen, and whether the first-time
// lesson has been learnt. Static, like the coin total: a reload of the level scene keeps it.
// The program keeps it on disk between launches (app/ProgressKeeper.h); the game only reads
// and changes it, and every change bumps Revision so the keeper knows when to write.
#include <cstdint>
#include <set>

#include "engine/data/LevelList.h"

namespace game {

class PlayerProgress {
public:
    // Levels are numbered from 1; no level past kMaxLevel is ever asked for.
    static constexpr int kMaxLevel = engine::data::kMaxLevel;
    // The look every player has from the start, never sold.
    static constexpr int kFirstLook = 0;

    // The level the next load of the level scene builds.
    static int LevelPlaying() { return _levelPlaying; }
    static void SetLevelPlaying(int level);
    // The furthest level the player may play: one past the last level finished.
    static int LevelReached() { return _levelReached; }
    // Raises the level reached to `level` (never lowers it).
    static void ReachLevel(int level);

    static const std::set<int>& OwnedLooks() { return _owned; }
    static bool OwnsLook(int look) { return look == kFirstLook || _owned.count(look) > 0; }
    static void AddLook(int look);
    static int ChosenLook() { return _chosenLook; }
    static void ChooseLook(int look);

    static bool LessonLearnt() { return _lessonLearnt; }
    static void LearnLesson();

    // Counts every change, so a keeper can tell whether there is anything to write.
    static uint64_t Revision() { return _revision; }
    // A player who has never played: level 1, nothing bought, the lesson still to come.
    static void Reset();

private:
    static int Clamped(int level);

    static inline int _levelPlaying = 1;
    static inline int _levelReached = 1;
    static inline std::set<int> _owned;
    static inline int _chosenLook = kFirstLook;
    static inline bool _lessonLearnt = false;
    static inline uint64_t _revision = 0;
};

}  // namespace game
