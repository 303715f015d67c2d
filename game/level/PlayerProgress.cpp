/*
 * Changes the player's progress, holding levels between 1 and kMaxLevel and raising the revision
 * so that a change can be noticed from outside.
 */
#include "game/level/PlayerProgress.h"

#include <algorithm>

namespace game {

int PlayerProgress::Clamped(int level) {
    return std::clamp(level, 1, kMaxLevel);
}

void PlayerProgress::SetLevelPlaying(int level) {
    _levelPlaying = Clamped(level);
    // Raised even when the level is the same; the setters below return early when nothing changes.
    ++_revision;
}

void PlayerProgress::ReachLevel(int level) {
    const int reached = std::max(_levelReached, Clamped(level));
    if (reached == _levelReached)
        return;
    _levelReached = reached;
    ++_revision;
}

void PlayerProgress::AddLook(int look) {
    if (look == kFirstLook || !_owned.insert(look).second)
        return;
    ++_revision;
}

void PlayerProgress::ChooseLook(int look) {
    if (look == _chosenLook)
        return;
    _chosenLook = look;
    ++_revision;
}

void PlayerProgress::LearnLesson() {
    if (_lessonLearnt)
        return;
    _lessonLearnt = true;
    ++_revision;
}

void PlayerProgress::Reset() {
    _levelPlaying = 1;
    _levelReached = 1;
    _owned.clear();
    _chosenLook = kFirstLook;
    _lessonLearnt = false;
    // Raised rather than set back to 0, so a comparison of revisions sees the reset.
    ++_revision;
}

}  // namespace game
