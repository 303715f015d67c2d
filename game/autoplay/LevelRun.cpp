#include "game/autoplay/LevelRun.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/LevelList.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/MemoryAnalyticsSink.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/autoplay/StrikeTally.h"
#include "game/closing/BonusPlatform.h"
#include "game/closing/BonusScene.h"
#include "game/closing/FinalHitCoinsCreator.h"
#include "game/hammer/Hammer.h"
#include "game/level/AnalyticsApi.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

namespace game {

using namespace engine;

namespace {

// Slower than this (units per second), a coin counts as resting.
constexpr float kRestingSpeed = 0.25f;

// The platform the closing picks: the one under the leading coin as the camera lets go of it.
class PlatformWatch {
public:
    void AfterFrame(LevelStats& stats) {
        if (stats.rowMultipliers.empty())
            ReadRow(stats);
        FinalHitCoinsCreator* creator = FinalHitCoinsCreator::main.Get();
        if (!creator)
            return;
        if (creator->Following()) {
            if (!_following)
                Launched(*creator, stats);
            if (Rigidbody* leader = creator->FirstRollingObject()) {
                _leaderX = leader->Position().x;
                _leaderSpeed = leader->Velocity().Length();
            }
            _following = true;
            return;
        }
        if (!_following)
            return;
        _following = false;
        BonusScene* row = BonusScene::main.Get();
        if (!row)
            return;
        stats.leaderX = _leaderX;
        stats.leaderResting = _leaderSpeed < kRestingSpeed;
        stats.platforms = static_cast<int>(row->platforms.size());
        BonusPlatform* platform = row->GetBonus(_leaderX);
        for (size_t i = 0; i < row->platforms.size(); ++i)
            if (row->platforms[i].Get() == platform)
                stats.platform = static_cast<int>(i);
        stats.multiplier = platform ? platform->multiplier : 0;
    }

private:
    static void ReadRow(LevelStats& stats) {
        if (BonusScene* row = BonusScene::main.Get())
            for (const Handle<BonusPlatform>& platform : row->platforms)
                if (BonusPlatform* p = platform.Get())
                    stats.rowMultipliers.push_back(p->multiplier);
    }
    // The first frame after the launch: the coins' speeds are still nearly the launch's own.
    static void Launched(const FinalHitCoinsCreator& creator, LevelStats& stats) {
        for (const Handle<Rigidbody>& coin : creator.AllTransforms())
            if (Rigidbody* body = coin.Get()) {
                ++stats.launched;
                stats.leadSpeed = std::max(stats.leadSpeed, body->Velocity().Length());
            }
    }

    bool _following = false;
    float _leaderX = 0;
    float _leaderSpeed = 0;
};

// Queues the script's actions due by this run time, as --input does (a microsecond's slack for
// times written rounded down, a timed touch placed before the frame's end as the game placed
// it); returns the index of the first one not yet due.
size_t QueueDue(const std::vector<TimedPointer>& script, size_t next, double now, double end,
                Engine& engine) {
    constexpr double kTimeSlack = 1e-6;
    for (; next < script.size() && script[next].time <= now + kTimeSlack; ++next) {
        PointerEvent e = script[next].event;
        if (script[next].msBeforeFrameEnd)
            e.time = end - static_cast<double>(*script[next].msBeforeFrameEnd) / 1000.0;
        engine.input().Queue(e);
    }
    return next;
}

}  // namespace

const char* OutcomeName(LevelStats::Outcome outcome) {
    switch (outcome) {
        case LevelStats::Outcome::Ended:
            return "ended";
        case LevelStats::Outcome::Lost:
            return "lost";
        case LevelStats::Outcome::Stuck:
            return "stuck";
        case LevelStats::Outcome::Broken:
            break;
    }
    return "broken";
}

// The scene list of the run: the level list's scene with the level's overrides, or the scene
// as written for level 0. False, after logging why, when the level list cannot be used.
static bool UseLevel(Engine& engine, const RunSettings& settings) {
    if (settings.level == 0) {
        engine.SetSceneList({{"Level", "scenes/level.json"}});
        return true;
    }
    data::LevelList levels;
    std::vector<std::string> errors;
    if (!levels.Load(settings.assets, settings.levelList, errors)) {
        for (auto& e : errors)
            Log::Error(e);
        return false;
    }
    data::SetOverrides(engine, levels.OverridesFor(settings.level));
    engine.SetSceneList({{"Level", levels.Scene()}});
    return true;
}

LevelStats PlayLevel(const RunSettings& settings) {
    LevelStats stats;
    double now = 0;
    LevelProgress::SetCoins(0);
    // Reports stay in memory: a balance run is not a game anyone played.
    AnalyticsApi::SetSink(std::make_shared<MemoryAnalyticsSink>());
    {
        Engine engine;
        // As the game runs headless, less the sound: a press on a switch stays the switch's.
        RegisterSceneTypes(engine.Types());
        engine.Add<UiModule>();
        engine.Add<PhysicsModule>();
        engine.Seed(settings.seed);
        data::InstallSceneLoader(engine, settings.assets);
        if (UseLevel(engine, settings) && engine.LoadSceneNow(0)) {
            if (LevelManager* level = LevelManager::main.Get())
                stats.bounceBudget = level->BounceCountLeft();
            StrikeTally tally(stats, now);
            PlatformWatch platforms;
            AutoPlayer player(settings.seed, settings.style);
            size_t next = 0;  // the script's next action
            size_t frame = 0;
            // A stream of its own, so frame times do not change the game's random numbers.
            std::mt19937_64 frames(settings.seed ^ 0x9e3779b97f4a7c15ull);
            std::uniform_real_distribution<float> jitter(-settings.jitter, settings.jitter);
            stats.outcome = LevelStats::Outcome::Stuck;
            while (now < settings.maxSeconds && !tally.Done()) {
                // The profile says how the finger is read, not the options stored on this
                // machine (set again each frame: a reload wakes the stored ones).
                engine.input().SetTapToHold(settings.style.tapToCharge);
                float dt = settings.frame + (settings.jitter > 0 ? jitter(frames) : 0.0f);
                dt = std::max(dt, 1e-4f);
                if (frame < settings.frameDeltas.size())
                    dt = settings.frameDeltas[frame];
                ++frame;
                // The frame's span on the run clock, as the game sets it.
                engine.input().SetFrameSpan(now, now + dt);
                if (settings.script)
                    next = QueueDue(*settings.script, next, now, now + dt, engine);
                else
                    for (const PointerEvent& e : player.Step(engine))
                        engine.input().Queue(e);
                now += dt;
                engine.Tick(dt);
                tally.AfterFrame(engine);
                platforms.AfterFrame(stats);
            }
            stats.coins = LevelProgress::Coins();
        }
        engine.ResetScene("Empty", -1);
    }
    AnalyticsApi::SetSink(nullptr);
    return stats;
}

}  // namespace game
