// The analytics hook: one game-started report per load of the level, one game-finished report
// per level end with the coin total since the process started, and that total in the log.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/storage/FileAnalyticsSink.h"
#include "engine/storage/MemoryAnalyticsSink.h"
#include "game/level/AnalyticsApi.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "support/TestFiles.h"
#include "support/World.h"

using namespace engine;
using game::AnalyticsApi;
using game::LevelManager;
using game::LevelProgress;
using testing_support::World;
using Event = MemoryAnalyticsSink::Event;

namespace {

// The level scene, loaded and reloaded through the engine as Restart does it.
struct AnalyticsTest : ::testing::Test {
    World w;
    std::shared_ptr<MemoryAnalyticsSink> sink = std::make_shared<MemoryAnalyticsSink>();
    int savedCoins = LevelProgress::Coins();

    AnalyticsTest() {
        AnalyticsApi::SetSink(sink);
        LevelProgress::SetCoins(0);  // a fresh process
        w.engine.SetSceneList({{"Level", "level"}});
        w.engine.SetSceneLoader([this](Scene& into, const std::string&) {
            into.CreateObject("Level")->AddComponent<LevelManager>();
            into.CreateObject("Progress")->AddComponent<LevelProgress>();
            into.CreateObject("Analytics")->AddComponent<AnalyticsApi>();
            return true;
        });
        w.engine.LoadSceneNow(0);
        w.Tick();
    }
    ~AnalyticsTest() override {
        AnalyticsApi::SetSink(nullptr);
        LevelProgress::SetCoins(savedCoins);
    }
    void PlayLevel(int coins) {
        LevelProgress::main->AddCoins(Vec3{0, 0, 0}, coins);
        w.Tick();
        LevelManager::main->EndLevel();
    }
    void Restart() {
        LevelManager::main->Restart();
        w.Tick(2);
    }
    std::vector<Event> Events() const {
        std::vector<Event> events;
        for (const auto& r : sink->Reports())
            events.push_back(r.event);
        return events;
    }
};

TEST_F(AnalyticsTest, EachLevelEndReportsTheCoinTotalSinceTheProcessStarted) {
    LogCapture log;
    PlayLevel(30);
    Restart();
    PlayLevel(20);

    ASSERT_EQ(Events(), (std::vector<Event>{Event::GameStarted, Event::GameFinished,
                                            Event::GameStarted, Event::GameFinished}));
    EXPECT_EQ(sink->Reports()[1].score, 30.0f);
    EXPECT_EQ(sink->Reports()[3].score, 50.0f);
    // The level's own line first, then the total as plain decimal text.
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Info)
            lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"LevelEnd", "30", "LevelEnd", "50"}));
}

TEST_F(AnalyticsTest, ARestartAfterALossStartsAgainWithNoFinishInBetween) {
    LogCapture quiet;
    LevelManager::main->LooseLevel();
    Restart();
    EXPECT_EQ(Events(), (std::vector<Event>{Event::GameStarted, Event::GameStarted}));

    // A level is decided once: ending it twice reports one finish, with the total as it stands.
    LevelManager::main->EndLevel();
    LevelManager::main->EndLevel();
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_EQ(sink->Reports()[2].score, 0.0f);
}

TEST(AnalyticsDefaultSinkTest, ReportsGoToALocalFileByDefault) {
    char pattern[] = "/tmp/analytics-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    test::fs::path dir = pattern;
    {
        test::ScopedEnv dataDir("NAILRUSH_DATA_DIR", pattern);
        AnalyticsApi::SetSink(nullptr);
        World w;
        w.Build([&] { w.Create("Analytics")->AddComponent<AnalyticsApi>(); });
        w.Tick();
        AnalyticsApi::SetSink(nullptr);
    }
    std::string text = test::ReadText(dir / std::string(FileAnalyticsSink::kFileName));
    test::fs::remove_all(dir);
    EXPECT_NE(text.find("game_started"), std::string::npos) << text;
}

}  // namespace
