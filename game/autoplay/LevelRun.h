#pragma once
// Plays the shipped level once, headless, with the built-in player, and tells what happened:
// the outcome, the score and coins, the strikes, the springs, the platform the leading coin
// stopped over. Each run builds its own engine and world, so runs with the same settings give
// the same result. One run at a time per process: the game keeps its current instances, the
// coin total and the event trace in static data.
//
//     game::RunSettings s;  s.seed = 3;  s.frame = 1 / 30.0f;
//     game::LevelStats stats = game::PlayLevel(s);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/HumanHands.h"

namespace game {

struct RunSettings {
    std::string assets;  // the assets folder
    uint64_t seed = 1;
    int level = 1;  // of the level list; 0: the scene as written
    // The level list: a path under `assets`, or an absolute one (its scene is still read
    // from `assets`).
    std::string levelList = "levels/levels.json";
    float frame = 1 / 60.0f;  // seconds per frame
    float jitter = 0;         // each frame differs from `frame` by up to this, either way
    // A real-time recording's deltas, one a frame: played first, then `frame` and `jitter`.
    std::vector<float> frameDeltas;
    double maxSeconds = 240;  // of real time; a level still running then is stuck
    AutoPlayer::Style style;
    // When set, these actions are played (each in the first frame at or after its time, as
    // --input plays them) instead of the built-in player.
    std::optional<std::vector<TimedPointer>> script;
};

struct LevelStats {
    enum class Outcome { Ended, Lost, Stuck, Broken };
    Outcome outcome = Outcome::Broken;  // Broken: the level could not be loaded
    int score = 0;                      // when part one ended
    int cashed = 0;                     // score left when part two ended, cashed as coins
    int coins = 0;                      // coins the level gave
    int good = 0;                       // good blows on nails and bonus objects
    int failed = 0;                     // failed blows on them
    int missed = 0;                     // swings that met nothing (the first tap's not counted)
    int safe = 0;                       // blows on objects that must not be struck
    int strikes = 0;                    // swings, the first tap's included
    int bounces = 0;                    // springs jumped
    int bounceBudget = 0;               // springs the level asks for
    int multiplier = 0;                 // of the platform under the leading coin; 0 when none
    int platform = -1;                  // its place in the row of platforms
    int platforms = 0;                  // platforms in the row
    std::vector<int> rowMultipliers;    // theirs, in the row's order, once the row was seen
    float leaderX = 0;                  // where the leading coin was then
    bool leaderResting = false;         // and whether it had come to rest by then
    int launched = 0;                   // coins the final blow flung
    float leadSpeed = 0;                // the fastest of them, just after the launch
    float launchForce = 0;              // the launcher's fill at the final blow
    double length = 0;                  // real seconds from the first tap to the last panel
    double partOne = 0, partTwo = 0;    // real seconds each part lasted
    // Counted from the game's events, whoever played. A release opens a swing's window, which
    // lasts until the next release.
    int releases = 0;      // releases in part one, the first tap's included
    int goodReleases = 0;  // those that drove in at least one nail or bonus object
    // Releases judged twice: a miss and a hit (an announced verdict, or a contact that only
    // sets the hammer's hit flag: a coin, a spring, the launcher's button) in one window.
    int doubleVerdicts = 0;
    // Verdicts on objects judged with force 0 in the window of a release whose force was not 0
    // (a contact after the force was reset). The springs' price, charged at the jump, is none.
    int zeroForce = 0;
    int rowPrice = 0;  // what the springs of part two cost together, each jumped once
    // The blocks of part one's track, by template name, in the order they were laid: the
    // same seed lays the same track at any frame rate and for any player.
    std::vector<std::string> blocks;
};

const char* OutcomeName(LevelStats::Outcome outcome);

LevelStats PlayLevel(const RunSettings& settings);

}  // namespace game
