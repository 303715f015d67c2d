#include "game/autoplay/StrikeTally.h"

#include <string>

#include "game/closing/BounceHittable.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelProgress.h"

namespace game {

using namespace engine;

namespace {

bool HammerFlag() {
    Hammer* hammer = Hammer::main.Get();
    return hammer && hammer->IsHitted();
}

float HammerForce() {
    Hammer* hammer = Hammer::main.Get();
    return hammer ? hammer->StrikeForce() : 0;
}

}  // namespace

StrikeTally::StrikeTally(LevelStats& stats, const double& now) : _stats(stats), _now(now) {
    SetActive(this);
}

StrikeTally::~StrikeTally() {
    SetActive(nullptr);
}

void StrikeTally::OnEvent(const char*, const char* name, const std::vector<std::string>& args) {
    const std::string n = name;
    if (n == "OnHammerHitForceEvent") {
        _releaseForce = args.empty() ? 0 : std::stof(args[0]);
    } else if (n == "OnHammerDefaultHitEvent") {
        Release();
    } else if (n == "OnHammerMissedHitEvent") {
        Missed();
    } else if (n == "OnHammerHitObjectSucessEvent" || n == "OnHammerHitObjectSafeEvent" ||
               (n == "OnHammerHitObjectFailEvent" && !_partOneEnded)) {
        // Part two charges a spring's price as a failed hit when the jump starts, long after
        // the contact (counted by the hit flag): that announcement is no verdict of a blow.
        Judged();
    } else if (n == "OnHammerGoodHitHittableEvent") {
        ++_stats.good;
        if (_swing && _swing->partOne)
            _swing->good = true;
    } else if (n == "OnHammerBadHitHittableEvent") {
        _stats.failed += !_partOneEnded;
    } else if (n == "OnHammerSafeHitHittableEvent") {
        ++_stats.safe;
    } else if (n == "OnGameStartedEvent") {
        _started = _now;
    } else if (n == "OnFirstPartEndedEvent") {
        PartOneEnded();
    } else if (n == "OnBlockSpawnEvent") {
        // The name comes as a JSON string.
        if (!_partOneEnded && !args.empty() && args[0].size() >= 2)
            _stats.blocks.push_back(args[0].substr(1, args[0].size() - 2));
    } else if (n == "OnBouncedEvent") {
        ++_stats.bounces;
    } else if (n == "OnSecondPartEndedEvent") {
        _stats.partTwo = _now - _partTwoStart.value_or(_now);
        if (LevelProgress* progress = LevelProgress::main.Get())
            _stats.cashed = progress->Score();
    } else if (n == "OnFinalHitEvent") {
        // The launcher's button judges nothing but is struck all the same.
        Hit();
        if (!args.empty())
            _stats.launchForce = std::stof(args[0]);
    } else if (n == "OnLevelEnd") {
        Finish(LevelStats::Outcome::Ended);
    } else if (n == "OnLevelLoose") {
        if (!_partTwoStart)
            _partTwoStart = _now;
        _stats.partTwo = _now - *_partTwoStart;
        Finish(LevelStats::Outcome::Lost);
    }
}

void StrikeTally::Release() {
    CloseSwing();
    ++_stats.strikes;
    Swing s;
    s.force = _releaseForce;
    s.partOne = _started && !_partOneEnded;
    // Still up from the previous swing's contact until its reset: a contact of this swing
    // shows only once the flag has been down.
    s.flagClearSeen = !HammerFlag();
    _swing = s;
}

void StrikeTally::CloseSwing() {
    if (!_swing)
        return;
    if (_swing->partOne) {
        ++_stats.releases;
        _stats.goodReleases += _swing->good;
    }
    _swing.reset();
}

void StrikeTally::Missed() {
    _stats.missed += _stats.strikes > 1;  // the first tap swings at nothing
    if (!_swing)
        return;
    if (_swing->hit)
        Doubled();
    _swing->missed = true;
    _swing->flagClearSeen = true;  // a miss is judged only with the flag down
}

void StrikeTally::Hit() {
    if (!_swing)
        return;
    if (_swing->missed)
        Doubled();
    _swing->hit = true;
}

// Once per release, however many verdicts followed the first.
void StrikeTally::Doubled() {
    if (!_swing->doubled)
        ++_stats.doubleVerdicts;
    _swing->doubled = true;
}

void StrikeTally::Judged() {
    Hit();
    // The hammer hands the object its force as it stands at the contact; this announcement
    // is raised inside that call, so the force is still the one judged.
    if (_swing && _swing->force > 0 && HammerForce() == 0)
        ++_stats.zeroForce;
}

void StrikeTally::PartOneEnded() {
    _partOneEnded = true;
    _stats.partOne = _now - _started.value_or(0);
    _partTwoStart = _now;
    if (LevelProgress* progress = LevelProgress::main.Get())
        _stats.score = progress->Score();
    // The swing under way when the timer ran out still belongs to part one.
}

void StrikeTally::AfterFrame(Engine& engine) {
    if (_partOneEnded && !_rowRead) {
        // The row is laid out by a listener of the part's end, so it is there after the frame.
        _rowRead = true;
        for (BounceHittable* spring : engine.scene().FindAllOfType<BounceHittable>())
            _stats.rowPrice += spring->Score();
    }
    if (!_swing)
        return;
    if (!HammerFlag())
        _swing->flagClearSeen = true;
    else if (_swing->flagClearSeen && !_swing->hit)
        Hit();
}

void StrikeTally::Finish(LevelStats::Outcome outcome) {
    if (_done)
        return;
    CloseSwing();
    _done = true;
    _stats.outcome = outcome;
    _stats.length = _now - _started.value_or(0);
}

}  // namespace game
