#pragma once
// Counts what a level run's events say happened, into LevelStats: strikes and their verdicts,
// the phases and their lengths, and the faults a player would call unfair (a release judged
// twice, a nail judged with no force after a blow that had some). Installs itself as the
// active event trace for as long as it lives, so one at a time. Counted from the game's own
// events and the hammer's state, never from what the player meant to do, so a script of
// pointer input is counted the same way as the built-in player.
//
//     game::StrikeTally tally(stats, now);
//     while (!tally.Done()) { engine.Tick(dt); tally.AfterFrame(engine); }
#include <optional>

#include "engine/core/Core.h"
#include "game/autoplay/LevelRun.h"
#include "game/core/EventTrace.h"

namespace game {

class StrikeTally : public EventTrace {
public:
    // now: the run's real seconds, read whenever an event comes.
    StrikeTally(LevelStats& stats, const double& now);
    ~StrikeTally() override;
    StrikeTally(const StrikeTally&) = delete;
    StrikeTally& operator=(const StrikeTally&) = delete;

    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override;
    // Contacts that announce nothing (a coin collected, a spring squeezed) only set the
    // hammer's hit flag: looked at once a frame.
    void AfterFrame(engine::Engine& engine);

    bool Done() const { return _done; }

private:
    // One release's window: from its release to the next.
    struct Swing {
        bool missed = false;
        bool hit = false;
        bool doubled = false;
        bool good = false;
        bool partOne = false;
        bool flagClearSeen = false;  // the hit flag was seen down since the release
        float force = 0;             // at the release
    };

    void Release();
    void CloseSwing();
    void Missed();
    void Hit();
    void Doubled();
    void Judged();
    void PartOneEnded();
    void Finish(LevelStats::Outcome outcome);

    LevelStats& _stats;
    const double& _now;
    std::optional<double> _started, _partTwoStart;
    std::optional<Swing> _swing;
    float _releaseForce = 0;
    bool _partOneEnded = false;
    bool _rowRead = false;
    bool _done = false;
};

}  // namespace game
