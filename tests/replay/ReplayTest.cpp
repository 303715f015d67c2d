// A played run replays exactly: the level is played headless by a random finger while its
// input is written in the --input format, then the written script is played into a fresh
// engine, and both traces (every game event and log line, stamped with frame and clocks) must
// match line for line.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/TraceFormat.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDirs.h"
#include "game/core/EventTrace.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"

using headless_level::HeadlessLevel;

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr double kRunSeconds = 50;  // through part one, the springs and the closing

// The trace of a run as `nailrush --trace` writes it, kept in memory.
class TraceLines : public game::EventTrace {
public:
    explicit TraceLines(engine::Engine& engine) : _engine(engine) {
        _previous = Active();
        SetActive(this);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            lines.push_back(app::TraceLogLine(Stamp(), level, text));
        });
    }
    ~TraceLines() override {
        engine::Log::RemoveSink(_sink);
        SetActive(_previous);
    }
    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override {
        lines.push_back(app::TraceEventLine(Stamp(), owner, name, args));
    }
    std::vector<std::string> lines;

private:
    app::TraceStamp Stamp() const {
        return {_engine.time().frame, _engine.time().scaledTime, _engine.time().realTime};
    }
    engine::Engine& _engine;
    game::EventTrace* _previous;
    int _sink;
};

// Presses, drags and releases at random, in bursts, as a restless player would.
std::vector<engine::PointerEvent> RandomInput(std::mt19937_64& rng, bool& down) {
    std::vector<engine::PointerEvent> out;
    std::uniform_int_distribution<int> roll(0, 99);
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
    const int r = roll(rng);
    engine::PointerEvent e;
    e.position = {x(rng), y(rng)};
    if (!down && r < 8) {
        e.kind = engine::PointerEvent::Kind::Down;
        down = true;
    } else if (down && r < 6) {
        e.kind = engine::PointerEvent::Kind::Up;
        down = false;
    } else if (down && r < 20) {
        e.kind = engine::PointerEvent::Kind::Move;
    } else {
        return out;
    }
    out.push_back(e);
    return out;
}

// Plays the level with live random input, writing it as a recording does.
std::vector<std::string> PlayAndRecord(std::string& script) {
    game::LevelProgress::SetCoins(0);  // the coin total outlives levels; each run starts afresh
    HeadlessLevel run(kSeed);
    TraceLines trace(run.engine);
    EXPECT_TRUE(run.Load());
    script = "# seed " + std::to_string(kSeed) + "\n";
    std::mt19937_64 rng(5);
    bool down = false;
    while (run.RunTime() < kRunSeconds) {
        const std::vector<engine::PointerEvent> events = RandomInput(rng, down);
        for (const engine::PointerEvent& e : events)
            script += app::FormatInputLine({run.RunTime(), e}) + "\n";
        run.Tick(events);
    }
    return trace.lines;
}

// Plays a script into a fresh engine, as `nailrush --headless --input FILE` does.
std::vector<std::string> Replay(const std::string& text) {
    app::InputScript script;
    std::string error;
    EXPECT_TRUE(app::ParseInputScript(text, script, error)) << error;
    EXPECT_EQ(script.seed, kSeed);
    game::LevelProgress::SetCoins(0);
    HeadlessLevel run(script.seed.value_or(1));
    TraceLines trace(run.engine);
    EXPECT_TRUE(run.Load());
    app::InputScriptPlayer player(std::move(script.actions));
    while (run.RunTime() < kRunSeconds)
        run.Tick(player.Due(run.RunTime(), 0));
    EXPECT_TRUE(player.Finished());
    return trace.lines;
}

TEST(Replay, ARecordedRunReplaysLineForLine) {
    std::string script;
    const std::vector<std::string> played = PlayAndRecord(script);
    const std::vector<std::string> replayed = Replay(script);
    // The run must have been eventful for the comparison to mean something.
    ASSERT_GT(played.size(), 100u);
    ASSERT_GT(std::count(script.begin(), script.end(), '\n'), 50);
    const auto reached = [&](const char* what) {
        return std::any_of(played.begin(), played.end(), [&](const std::string& line) {
            return line.find(what) != std::string::npos;
        });
    };
    EXPECT_TRUE(reached("OnFirstPartEndedEvent")) << "the random player reached part two";
    const size_t common = std::min(played.size(), replayed.size());
    for (size_t i = 0; i < common; ++i)
        ASSERT_EQ(replayed[i], played[i]) << "first difference at trace line " << i + 1;
    EXPECT_EQ(replayed.size(), played.size());
}

// Playing the level reports to the analytics file, and in a test run that file is the test's
// own, not the one in the player's home folder.
TEST(Replay, APlayedLevelReportsIntoTheTestsOwnFolder) {
    const std::filesystem::path file = engine::UserDataDir("nailrush") / "analytics.jsonl";
    const std::filesystem::path home = getpwuid(getuid())->pw_dir;
    EXPECT_NE(file.string().rfind(home.string(), 0), 0u) << file;
    const auto size = [&] {
        std::error_code none;
        return std::filesystem::exists(file) ? std::filesystem::file_size(file, none) : 0u;
    };
    const auto before = size();
    HeadlessLevel run(kSeed);
    ASSERT_TRUE(run.Load());
    run.Tick();
    EXPECT_GT(size(), before) << "the level's start was reported to " << file;
}

}  // namespace
