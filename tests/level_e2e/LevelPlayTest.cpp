// The shipped level, loaded from its scene file and played headless by the built-in player:
// what the game announces from the first tap to the end panel, and after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/storage/MemoryAnalyticsSink.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/EventTrace.h"
#include "game/level/AnalyticsApi.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

namespace {

using game::AutoPlayer;
using game::LevelManager;
using game::LevelProgress;
using Report = engine::MemoryAnalyticsSink::Event;

// Play divides seconds by this step and drops the fraction. As a float, 1/60 rounds slightly up,
// so 8 seconds comes to 479 frames, not 480.
constexpr float kFrame = 1.0f / 60.0f;
// Seeds both the engine and the first player, so that a failing run can be repeated; the replay
// after the restart uses the next seed.
constexpr uint64_t kSeed = 7;

// Every event raised and every log line, in the order they happened, with the score of the
// moment (part three's coin count is the score as part two ends).
class Recorder : public game::EventTrace {
public:
    // Events and log lines share this one type and one list, so comparing two indices tells which
    // happened first, even between a log line and an event.
    struct Entry {
        std::string owner;  // "log" for a log line
        std::string name;   // the event, or the log text
        std::vector<std::string> args;
        int score = 0;
    };

    // The log callback captures this object's address, so a Recorder has to stay where it was
    // built until its destructor has removed the callback.
    Recorder() {
        game::EventTrace::SetActive(this);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Info)
                entries.push_back({"log", text, {}, Score()});
        });
    }
    // Undoes both registrations; a log line written after this point would otherwise be pushed
    // into a destroyed list.
    ~Recorder() override {
        engine::Log::RemoveSink(_sink);
        game::EventTrace::SetActive(nullptr);
    }

    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override {
        entries.push_back({owner, name, args, Score()});
    }

    // Indices come back in ascending order, so front() is the earliest occurrence and back() the
    // latest; the result is empty when there is none. The owner is not compared, so a log line
    // whose text equals an event's name would be found too.
    std::vector<size_t> Where(const std::string& name) const {
        std::vector<size_t> at;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                at.push_back(i);
        return at;
    }
    int Count(const std::string& name) const { return static_cast<int>(Where(name).size()); }
    // Index of the only occurrence; fails the test when there is not exactly one.
    size_t Once(const std::string& name) const {
        std::vector<size_t> at = Where(name);
        // A non-fatal check, since a function returning a value cannot use ASSERT. The caller
        // therefore carries on with index 0 when nothing was found, or with the first of several.
        EXPECT_EQ(at.size(), 1u) << name;
        return at.empty() ? 0 : at.front();
    }
    // Both ends are excluded: with occurrences at 3, 5 and 9, the range from 3 to 9 counts one.
    int CountBetween(const std::string& name, size_t from, size_t to) const {
        int n = 0;
        for (size_t i : Where(name))
            n += i > from && i < to ? 1 : 0;
        return n;
    }

    std::vector<Entry> entries;

private:
    static int Score() {
        LevelProgress* progress = LevelProgress::main.Get();
        // Lines logged while no level exists are recorded with score 0.
        return progress ? progress->Score() : 0;
    }
    int _sink = -1;
};

class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings and reports stay inside the test's own folder.
        _dir = std::filesystem::temp_directory_path() / "nailrush_level_e2e";
        std::filesystem::create_directories(_dir);
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
        // The coin total outlasts a level and the folder is not emptied between runs, so it is
        // zeroed here; coins found after the first play were then earned in it.
        LevelProgress::SetCoins(0);
        game::AnalyticsApi::SetSink(sink);
        game::RegisterSceneTypes(engine.Types());
        engine.Seed(kSeed);
        engine::data::InstallSceneLoader(engine, NAILRUSH_ASSETS);
        engine.SetSceneList({{"Level", "scenes/level.json"}});
        // Types, seed, loader and scene list are all in place before this load. If it fails, the
        // fatal assertion keeps the test body from running.
        ASSERT_TRUE(engine.LoadSceneNow(0));
    }
    void TearDown() override {
        // The scene is emptied while the sink and the recorder are still there to take whatever
        // its objects report on the way out.
        engine.ResetScene("Empty", -1);
        game::AnalyticsApi::SetSink(nullptr);
    }

    // Frames of 1/60 s, the player's finger first, until `done` or `seconds` have passed.
    bool Play(AutoPlayer* player, double seconds, const std::function<bool()>& done) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (player)
                for (const engine::PointerEvent& e : player->Step(engine))
                    engine.input().Queue(e);
            engine.Tick(kFrame);
            // Checked after the tick, so Play stops on the very frame that met the condition.
            // Running out of time returns false, and an empty `done` just plays the time out.
            if (done && done())
                return true;
        }
        return false;
    }
    // Looks at what was recorded since the list was last cleared, not at the level itself.
    bool LevelEnded() const { return trace.Count("OnLevelEnd") > 0; }

    // By default an object counts only if its parents are active as well, so null means hidden or
    // absent. Pass false to find hidden objects too. Destroyed objects still in the scene's list
    // are skipped.
    engine::GameObject* Find(const std::string& name, bool active = true) {
        for (const auto& o : engine.scene().Objects())
            if (o->name == name && !o->IsDestroyed() && (!active || o->ActiveInHierarchy()))
                return o.get();
        return nullptr;
    }

    std::filesystem::path _dir;
    std::shared_ptr<engine::MemoryAnalyticsSink> sink =
        std::make_shared<engine::MemoryAnalyticsSink>();
    // Declared before the engine, so it is destroyed after it and can still record while the
    // engine shuts down. It also listens before SetUp, so events from loading the scene are in the
    // list.
    Recorder trace;
    engine::Engine engine;
    engine::PhysicsModule& physics = engine.Add<engine::PhysicsModule>();
};

TEST_F(LevelPlay, AutoplayGoesFromFirstTapToEndPanelAndARestartKeepsTheCoins) {
    // Read before play, because this is the count still left and the checks below need the full
    // budget.
    const int bounces = LevelManager::main->BounceCountLeft();
    ASSERT_GE(bounces, 1);
    AutoPlayer player(kSeed);
    ASSERT_TRUE(Play(&player, 120, [&] { return LevelEnded(); })) << "the level never ended";

    const size_t started = trace.Once("OnGameStartedEvent");
    const size_t partOne = trace.Once("OnFirstPartEndedEvent");
    const size_t partTwo = trace.Once("OnSecondPartEndedEvent");
    EXPECT_LT(started, partOne);
    EXPECT_LT(partOne, partTwo);
    EXPECT_GE(trace.CountBetween("OnHammerGoodHitHittableEvent", started, partOne), 5);

    // One bounce per spring, each reporting the share of the budget used so far.
    std::vector<size_t> bounced = trace.Where("OnBouncedEvent");
    ASSERT_EQ(bounced.size(), static_cast<size_t>(bounces));
    for (int i = 0; i < bounces; ++i) {
        const Recorder::Entry& e = trace.entries[bounced[i]];
        ASSERT_EQ(e.args.size(), 1u);
        // With 4 bounces the expected shares are 0.25, 0.5, 0.75 and 1. The tolerance allows for
        // the value having passed through text.
        EXPECT_NEAR(std::stof(e.args[0]), static_cast<float>(i + 1) / bounces, 1e-5) << i;
        EXPECT_GT(bounced[i], partOne);
        EXPECT_LT(bounced[i], partTwo);
    }
    EXPECT_EQ(trace.Count("OnLevelLoose"), 0);
    EXPECT_EQ(trace.Count("Cant"), 0);

    // The score left after the springs is cashed at ten points a coin.
    const int cashed = trace.entries[partTwo].score / 10;
    ASSERT_GT(cashed, 0) << "the player scored too little to load the launcher";
    std::vector<size_t> collected = trace.Where("OnCoinCollectedEvent");
    EXPECT_EQ(static_cast<int>(collected.size()), cashed);
    const size_t lastCoin = trace.Once("OnLastCoinFinished");
    EXPECT_GT(lastCoin, collected.back());
    const size_t finalHit = trace.Once("OnFinalHitEvent");
    EXPECT_GT(finalHit, lastCoin);
    ASSERT_EQ(trace.entries[finalHit].args.size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(trace.entries[finalHit].args[0]), 1.0f);
    const size_t logEnd = trace.Once("LevelEnd");
    const size_t levelEnd = trace.Once("OnLevelEnd");
    EXPECT_GT(logEnd, finalHit);
    EXPECT_LT(logEnd, levelEnd);
    ASSERT_NE(Find("EndPanel"), nullptr);
    EXPECT_EQ(Find("LosePanel"), nullptr);

    const int firstTotal = LevelProgress::Coins();
    EXPECT_GT(firstTotal, 0);
    ASSERT_EQ(sink->Reports().size(), 2u);
    EXPECT_EQ(sink->Reports()[0].event, Report::GameStarted);
    EXPECT_EQ(sink->Reports()[1].event, Report::GameFinished);
    // The finishing report carries the running coin total, not the level's score.
    EXPECT_FLOAT_EQ(*sink->Reports()[1].score, static_cast<float>(firstTotal));

    // The end panel's button reloads the level; the coin total carries over.
    engine::GameObject* button = Find("EndPanelButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Click();
    // One tick lets the requested reload happen before the new level is looked at.
    engine.Tick(kFrame);
    ASSERT_NE(LevelManager::main.Get(), nullptr);
    EXPECT_FALSE(LevelManager::main->IsLevelStarted());
    EXPECT_EQ(Find("EndPanel"), nullptr);
    // Without this, the first run's OnLevelEnd would stop the replay after a single frame.
    trace.entries.clear();
    AutoPlayer again(kSeed + 1);
    ASSERT_TRUE(Play(&again, 120, [&] { return LevelEnded(); })) << "the replay never ended";
    // The sink is not cleared, so the replay's two reports follow the first two.
    ASSERT_EQ(sink->Reports().size(), 4u);
    EXPECT_EQ(sink->Reports()[2].event, Report::GameStarted);
    EXPECT_EQ(sink->Reports()[3].event, Report::GameFinished);
    EXPECT_GT(LevelProgress::Coins(), firstTotal);
    EXPECT_FLOAT_EQ(*sink->Reports()[3].score, static_cast<float>(LevelProgress::Coins()));
}

TEST_F(LevelPlay, WithoutInputTheLevelWaitsWithThePulsingHint) {
    engine::GameObject* pulse = Find("HintPulse");
    ASSERT_NE(pulse, nullptr);
    // The limits start beyond any real scale, so the first frame sets both.
    float smallest = 1e9f, largest = -1e9f;
    Play(nullptr, 8, [&] {
        float s = pulse->transform().LocalScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
        // Never done, so the hint is watched for the whole time; Play's result says nothing here
        // and is ignored.
        return false;
    });
    EXPECT_EQ(trace.Count("OnGameStartedEvent"), 0);
    EXPECT_FALSE(LevelManager::main->IsLevelStarted());
    EXPECT_NE(Find("Hint"), nullptr);
    EXPECT_GT(largest - smallest, 0.1f) << "the hint does not pulse";
    EXPECT_FLOAT_EQ(LevelManager::main->LevelTime(), 0.0f);
    // Nothing comes down the track before the first tap.
    EXPECT_EQ(trace.Count("OnHammerDefaultHitHittableEvent"), 0);
}

TEST_F(LevelPlay, APlayerWhoNeverChargesLosesAtTheFirstSpring) {
    AutoPlayer::Style weak;
    weak.fixedCharge = 0.1f;
    AutoPlayer player(kSeed, weak);
    // Waits for the panel rather than the event, since the panel is what gets checked next. The
    // result can be dropped because a timeout fails that check.
    Play(&player, 60, [&] { return Find("LosePanel") != nullptr; });

    ASSERT_NE(Find("LosePanel"), nullptr) << "the level was not lost";
    const size_t partOne = trace.Once("OnFirstPartEndedEvent");
    EXPECT_GE(trace.CountBetween("OnHammerBadHitHittableEvent", 0, partOne), 3);
    EXPECT_EQ(trace.CountBetween("OnHammerGoodHitHittableEvent", 0, partOne), 0);
    EXPECT_LT(LevelProgress::main->Score(), 0);
    // Takes the first announcement without requiring it to be the only one; at() throws, failing
    // the test, if there was none.
    const size_t lost = trace.Where("OnLevelLoose").at(0);
    EXPECT_GT(lost, partOne);
    EXPECT_GE(trace.Count("Cant"), 1);
    EXPECT_EQ(trace.Count("OnBouncedEvent"), 0);
    EXPECT_EQ(trace.Count("OnSecondPartEndedEvent"), 0);
    EXPECT_EQ(trace.Count("OnLevelEnd"), 0);
    EXPECT_EQ(Find("EndPanel"), nullptr);
}

}  // namespace
