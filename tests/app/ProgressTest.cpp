// The player's progress between launches: what one run keeps, the next starts from; what a
// hand-edited or damaged file says is read as a progress the game can have; and runs nobody
// plays by hand start from none unless --progress names a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ProgressKeeper.h"
#include "game/level/LevelProgress.h"
#include "game/level/PlayerProgress.h"
#include "support/TestFiles.h"

namespace {

using engine::test::ReadText;
using engine::test::WriteText;
using game::PlayerProgress;
namespace fs = std::filesystem;

class ProgressTest : public engine::test::TempDirTest {
protected:
    fs::path File() const { return _dir / "progress.json"; }
    nlohmann::json Stored() const { return nlohmann::json::parse(ReadText(File())); }
};

TEST_F(ProgressTest, WhatOneLaunchKeepsTheNextStartsFrom) {
    WriteText(File(), R"({"coins": 5, "future": {"kept": [1, 2]}})");
    {
        app::ProgressKeeper keeper(File());
        keeper.Restore();
        EXPECT_EQ(game::LevelProgress::Coins(), 5);
        game::LevelProgress::SetCoins(45);
        PlayerProgress::ReachLevel(4);
        PlayerProgress::AddLook(3);
        PlayerProgress::ChooseLook(3);
        PlayerProgress::LearnLesson();
        keeper.SaveIfChanged();
    }
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"coins": 45, "future": {"kept": [1, 2]},
        "level": 4, "owned.3": 1, "look": 3, "lesson": 1})"));

    PlayerProgress::Reset();
    game::LevelProgress::SetCoins(0);
    app::ProgressKeeper next(File());
    next.Restore();
    EXPECT_EQ(game::LevelProgress::Coins(), 45);
    EXPECT_EQ(PlayerProgress::LevelReached(), 4);
    EXPECT_EQ(PlayerProgress::LevelPlaying(), 4) << "a launch goes on at the level reached";
    EXPECT_TRUE(PlayerProgress::OwnsLook(3));
    EXPECT_EQ(PlayerProgress::ChosenLook(), 3);
    EXPECT_TRUE(PlayerProgress::LessonLearnt());

    // Nothing changed, nothing written; spending writes the new total.
    const auto written = fs::last_write_time(File());
    next.SaveIfChanged();
    EXPECT_EQ(fs::last_write_time(File()), written);
    game::LevelProgress::SetCoins(15);
    next.SaveIfChanged();
    EXPECT_EQ(Stored()["coins"], 15);
}

// Whatever a file says, the game starts from a progress it can have.
TEST_F(ProgressTest, OddValuesReadAsAProgressTheGameCanHave) {
    struct Case {
        const char* file;
        int coins, level, look;
        bool lesson;
    };
    const Case cases[] = {
        {R"({"coins": -40, "level": 0})", 0, 1, 0, false},
        {R"({"coins": 7, "level": 99999999})", 7, PlayerProgress::kMaxLevel, 0, false},
        {R"({"look": 5, "owned.4": 1})", 0, 1, 0, false},  // a look chosen but never bought
        {R"({"look": 4, "owned.4": 1, "lesson": 3})", 0, 1, 4, true},
        {R"({"coins": "many", "level": [2]})", 0, 1, 0, false},
        {R"(not json)", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteText(File(), c.file);
        app::ProgressKeeper keeper(File());
        keeper.Restore();
        EXPECT_EQ(game::LevelProgress::Coins(), c.coins);
        EXPECT_EQ(PlayerProgress::LevelReached(), c.level);
        EXPECT_EQ(PlayerProgress::ChosenLook(), c.look);
        EXPECT_EQ(PlayerProgress::LessonLearnt(), c.lesson);
    }
}

// --- the program ---

std::string RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), NAILRUSH_BINARY);
    std::string command;
    for (const std::string& a : all)
        command += "'" + a + "' ";
    command += "2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        EXPECT_EQ(pclose(pipe), 0) << out;
    }
    return out;
}

// The number of the level each load of a run built, from its trace.
std::vector<int> LevelsOf(const std::string& trace) {
    std::vector<int> levels;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line);
        if (e["kind"] == "level")
            levels.push_back(e["number"]);
    }
    return levels;
}

TEST_F(ProgressTest, UnattendedRunsStartFromNoneUnlessAFileIsNamed) {
    // The player's own progress, which an unattended run must neither read nor touch.
    const fs::path own = fs::path(getenv("NAILRUSH_DATA_DIR")) / "progress.json";
    fs::create_directories(own.parent_path());
    const std::string players = R"({"coins": 500, "level": 9})";
    WriteText(own, players);
    const std::string trace = (_dir / "trace.jsonl").string();
    const std::vector<std::string> run = {"--headless", "--autoplay", "--seed",  "3",
                                          "--seconds",  "50",         "--trace", trace};
    RunGame(run);
    EXPECT_EQ(LevelsOf(ReadText(trace)), std::vector<int>{1});
    EXPECT_EQ(ReadText(own), players);

    // Named, a file is read and kept as a player's would be: the second run goes on at the
    // level the first one finished, with its coins.
    std::vector<std::string> kept = run;
    kept.insert(kept.end(), {"--progress", File().string()});
    RunGame(kept);
    const nlohmann::json first = Stored();
    ASSERT_EQ(first["level"], 2) << first;
    ASSERT_GT(first["coins"], 0) << first;
    RunGame(kept);
    EXPECT_EQ(LevelsOf(ReadText(trace)), std::vector<int>{2});
    EXPECT_GE(Stored()["coins"], first["coins"]);
    EXPECT_EQ(ReadText(own), players);
}

}  // namespace
