// What the balance report counts of every swing, from the hammer's own events: a release judged
// twice (a miss and a hit, in either order, announced or only felt as the hit flag), a verdict
// at force 0 after a release that had force, and part one's releases that drove a nail in. The
// hammer here is a real one whose verdicts are announced by hand, in the orders the faults of
// a swing produce them.
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/StrikeTally.h"
#include "game/hammer/Hammer.h"
#include "game/targets/OnHittableEvent.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;

namespace {

using game::Hammer;
using game::LevelStats;

enum class Step {
    Release,  // hold for half a second, let go
    Tap,      // one frame: well within the previous release's force reset
    // A release announced by hand: the hammer has no swing of its own to guard, so its
    // contacts after the miss still count, as they did before a swing judged only once.
    Unguarded,
    Miss,        // the swing's miss judgement
    Good,        // a nail driven in
    Fail,        // a nail bent
    Contact,     // a contact that announces nothing (a coin, a spring, an event object)
    Wait,        // a quarter of a second: past the force reset
    PartOneEnds  // the timer ran out: springs from now on
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int doubleVerdicts, zeroForce, releases, goodReleases;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class StrikeTallyTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        _world.Build([&] {
            _hammer = _world.Create("Hammer")->AddComponent<Hammer>();
            engine::SetField(*_hammer, "_maxForceTime", 1.0f);
            engine::SetField(*_hammer, "_forceResetTime", 0.14f);
            _nail = _world.Create("Nail");
            _coin = _world.Create("Coin")->AddComponent<game::OnHittableEvent>();
        });
        _world.Tick();
        _tally.OnEvent("LevelManager", "OnGameStartedEvent", {});
    }

    void Run(Step step) {
        switch (step) {
            case Step::Release:
                _world.Press();
                _world.TickSeconds(0.5f);
                _world.Release();
                _world.Tick();
                break;
            case Step::Tap:
                _world.Tap();
                break;
            case Step::Unguarded:
                Raise(_hammer->OnHammerHitForceEvent, 0.5f);
                Raise(_hammer->OnHammerDefaultHitEvent);
                break;
            case Step::Miss:
                _hammer->DefaultHit();
                break;
            case Step::Good:
                _hammer->GoodHit(&_nail->transform(), nullptr);
                break;
            case Step::Fail:
                _hammer->FailedHit(&_nail->transform(), nullptr);
                break;
            case Step::Contact:
                _hammer->OnTriggerEnter(*_coin);
                break;
            case Step::Wait:
                _world.TickSeconds(0.25f);
                break;
            case Step::PartOneEnds:
                _tally.OnEvent("LevelManager", "OnFirstPartEndedEvent", {});
                break;
        }
        _tally.AfterFrame(_world.engine);
    }

    testing_support::World _world;
    Hammer* _hammer = nullptr;
    engine::GameObject* _nail = nullptr;
    game::OnHittableEvent* _coin = nullptr;
    LevelStats _stats;
    double _now = 0;
    game::StrikeTally _tally{_stats, _now};
};

TEST_P(StrikeTallyTest, CountsWhatTheSwingsWereJudged) {
    for (Step s : GetParam().steps)
        Run(s);
    _tally.OnEvent("LevelManager", "OnLevelLoose", {});  // closes the last swing
    EXPECT_EQ(_stats.doubleVerdicts, GetParam().doubleVerdicts);
    EXPECT_EQ(_stats.zeroForce, GetParam().zeroForce);
    EXPECT_EQ(_stats.releases, GetParam().releases);
    EXPECT_EQ(_stats.goodReleases, GetParam().goodReleases);
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Swings, StrikeTallyTest,
    testing::Values(
        // The rising head meets the nail after the miss at the bottom: judged again, at 0 once
        // the force has been reset.
        Case{"MissThenABentNailAfterTheReset", {S::Release, S::Miss, S::Wait, S::Fail}, 1, 1, 1, 0},
        Case{"MissThenADrivenNailBeforeTheReset", {S::Release, S::Miss, S::Good}, 1, 0, 1, 1},
        // A reset shorter than the downswing clears the hit before the miss is judged.
        Case{"HitThenMiss", {S::Release, S::Good, S::Wait, S::Miss}, 1, 0, 1, 1},
        Case{"TwoVerdictsAfterAMissAreOneDoubleRelease",
             {S::Release, S::Miss, S::Good, S::Fail},
             1,
             0,
             1,
             1},
        Case{"TwoNailsInOneSwingAreNoFault", {S::Release, S::Good, S::Fail}, 0, 0, 1, 1},
        Case{"AMissThenTheNextReleaseHits", {S::Release, S::Miss, S::Release, S::Good}, 0, 0, 2, 1},
        // The flag a swing's contact raised is still up at a quick next release.
        Case{"AnEarlierSwingsContactIsNotTheNextOnes",
             {S::Release, S::Contact, S::Tap, S::Wait, S::Miss},
             0,
             0,
             2,
             0},
        Case{"ACoinCollectedAfterTheMiss", {S::Unguarded, S::Miss, S::Contact}, 1, 0, 1, 0},
        // With the flag set by the contact the bottom judges nothing.
        Case{"ACoinCollectedBeforeTheBottom", {S::Release, S::Contact, S::Miss}, 0, 0, 1, 0},
        // The spring's price is charged as a failed hit when its jump starts, in whatever
        // swing is under way then: no verdict of that swing's.
        Case{"ASpringsPriceIsNoVerdict",
             {S::PartOneEnds, S::Release, S::Contact, S::Release, S::Miss, S::Wait, S::Fail},
             0,
             0,
             0,
             0},
        Case{"OnlyPartOnesReleasesAreRated",
             {S::Release, S::Good, S::Wait, S::Release, S::Miss, S::Wait, S::Release, S::Fail,
              S::PartOneEnds, S::Release, S::Contact},
             0,
             0,
             3,
             1}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
