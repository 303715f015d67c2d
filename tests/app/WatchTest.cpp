// Hot reload in a headless run (--watch): saves to a copy of the assets while the game runs.
// A save that loads restarts the level as a new run on the new assets would play it; one that
// does not keeps the old set playing with the loader's problems reported; --watch=replay brings
// the restarted level back to the same moment with the input it had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::test::ReadText;
using engine::test::WriteText;

// How long a condition may take before the test gives up on it (a hang, not a speed goal).
constexpr auto kPatience = std::chrono::seconds(60);
// The value the saves change: how long a blow takes to end.
const std::string kOldValue = "\"_forceResetTime\": 0.098,";
const std::string kNewValue = "\"_forceResetTime\": 0.2,";

class WatchTest : public engine::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::copy(NAILRUSH_ASSETS, _dir / "assets", fs::copy_options::recursive);
        setenv("NAILRUSH_CONFIG_DIR", (_dir / "config").c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", (_dir / "data").c_str(), 1);
        _scene = _dir / "assets/scenes/level.json";
        _original = ReadText(_scene);
        ASSERT_NE(_original.find(kOldValue), std::string::npos);
    }
    void TearDown() override {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        unsetenv("NAILRUSH_CONFIG_DIR");
        unsetenv("NAILRUSH_DATA_DIR");
        TempDirTest::TearDown();
    }

    std::string At(const std::string& name) const { return (_dir / name).string(); }

    // Runs the game to its end; its stderr goes to `err`.
    int Run(std::vector<std::string> args, const std::string& err) {
        const pid_t pid = Spawn(std::move(args), err);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t Spawn(std::vector<std::string> args, const std::string& err) {
        args.insert(args.begin(), NAILRUSH_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }

    // Starts a watching run in the background.
    void StartWatching(std::vector<std::string> args) {
        _pid = Spawn(std::move(args), At("watch.err"));
        ASSERT_TRUE(WaitFor("watching"));
    }

    // Waits until the watching run's stderr holds `text` past what was seen before.
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string err = ReadText(At("watch.err"));
            const size_t at = err.find(text, _seen);
            if (at != std::string::npos) {
                _seen = at + text.size();
                return true;
            }
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                ADD_FAILURE() << "the run ended waiting for '" << text << "':\n" << err;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no '" << text << "' in:\n" << ReadText(At("watch.err"));
        return false;
    }

    // An editor's save: the new text in a file beside the old one, renamed over it.
    void Save(const fs::path& file, const std::string& text) {
        WriteText(file.string() + ".part", text);
        fs::rename(file.string() + ".part", file);
    }

    std::string SceneWithNewValue() const {
        std::string text = _original;
        text.replace(text.find(kOldValue), kOldValue.size(), kNewValue);
        return text;
    }

    void StopWatching() {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    fs::path _scene;
    std::string _original;
    pid_t _pid = -1;
    size_t _seen = 0;
};

std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

int64_t FrameOf(const std::string& traceLine) {
    std::smatch m;
    std::regex_search(traceLine, m, std::regex("\"frame\":(\\d+)"));
    return m.empty() ? -1 : std::stoll(m[1]);
}

// The trace after the last restart of the level, whole lines up to (not with) frame `end`.
std::vector<std::string> AfterLastRestart(const std::vector<std::string>& trace, int64_t end) {
    size_t from = 0;
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].find("restarting the level") != std::string::npos)
            from = i + 1;
    std::vector<std::string> out;
    for (size_t i = from; i < trace.size() && FrameOf(trace[i]) < end; ++i)
        if (trace[i].find("\"kind\":\"log\"") == std::string::npos)
            out.push_back(trace[i]);
    return out;
}

// The game's lines up to frame `end`, up to the first restart if there is one.
std::vector<std::string> GameLines(const std::vector<std::string>& trace, int64_t end) {
    std::vector<std::string> out;
    for (const std::string& line : trace) {
        if (line.find("restarting the level") != std::string::npos)
            break;
        if (FrameOf(line) < end && line.find("\"kind\":\"log\"") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

// Empty when both traces are the same, else the first line where they part.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(end)";
        const std::string right = i < b.size() ? b[i] : "(end)";
        if (left != right)
            return "line " + std::to_string(i) + ":\n  " + left + "\n  " + right;
    }
    return "";
}

TEST_F(WatchTest, ABadSaveKeepsTheOldSetAndAGoodOneRestartsTheLevelAsANewRunWould) {
    StartWatching({"--headless", "--watch", "--autoplay", "--seed", "5", "--seconds", "1e6",
                   "--assets", At("assets"), "--trace", At("watch.jsonl")});
    // Half a template, as an editor that writes in place leaves it for a moment: the loader's
    // problem names the file and where, and the scenes that use it say so.
    const fs::path nail = _dir / "assets/templates/nail.json";
    const std::string nailText = ReadText(nail);
    WriteText(nail, nailText.substr(0, nailText.size() / 2));
    ASSERT_TRUE(WaitFor("assets changed but do not load"));
    ASSERT_TRUE(WaitFor("templates/nail.json: /: expected valid JSON"));
    ASSERT_TRUE(WaitFor("scenes/level.json: /objects/"));
    // A temporary file of another name beside it is no asset.
    WriteText(_dir / "assets/templates/.nail.json.swp", "{");
    // A wrong value is reported at its JSON path, and the old set still plays meanwhile.
    WriteText(nail, nailText);
    std::string bad = SceneWithNewValue();
    bad.replace(bad.find(kNewValue), kNewValue.size(), "\"_forceResetTime\": \"long\",");
    Save(_scene, bad);
    ASSERT_TRUE(WaitFor("scenes/level.json: /objects/"));
    ASSERT_TRUE(WaitFor("_forceResetTime"));
    ASSERT_EQ(waitpid(_pid, nullptr, WNOHANG), 0) << "the run ended on a bad save";
    Save(_scene, SceneWithNewValue());
    ASSERT_TRUE(WaitFor("assets changed (scenes/level.json): restarting the level"));
    // Some frames of the restarted level, then the run is stopped as a designer would close it.
    const int64_t frames = 3000;
    for (;;) {
        const auto trace = Lines(At("watch.jsonl"));
        if (!trace.empty() && FrameOf(trace.back()) > frames &&
            !AfterLastRestart(trace, frames).empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    StopWatching();

    ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", "5", "--seconds", "60", "--assets",
                   At("assets"), "--trace", At("fresh.jsonl")},
                  At("fresh.err")),
              0)
        << ReadText(At("fresh.err"));
    const auto restarted = AfterLastRestart(Lines(At("watch.jsonl")), frames);
    const auto fresh = GameLines(Lines(At("fresh.jsonl")), frames);
    ASSERT_GT(fresh.size(), 100u);
    EXPECT_EQ(FirstDifference(restarted, fresh), "");
}

TEST_F(WatchTest, AReplayBringsTheRestartedLevelToTheSameMomentWithTheSameInput) {
    // Part one lasts the whole test: a headless run races through a level and past the end
    // panel's first hour in well under the save's settle time, and a replay keeps an hour.
    const std::string duration = "\"_levelDuration\": 25.0,";
    ASSERT_NE(_original.find(duration), std::string::npos);
    _original.replace(_original.find(duration), duration.size(), "\"_levelDuration\": 3600,");
    Save(_scene, _original);
    StartWatching({"--headless", "--watch=replay", "--autoplay", "--seed", "9", "--seconds", "1e6",
                   "--assets", At("assets"), "--trace", At("watch.jsonl"), "--record",
                   At("played.txt")});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Save(_scene, SceneWithNewValue());
    ASSERT_TRUE(WaitFor("replayed "));
    std::smatch m;
    const std::string err = ReadText(At("watch.err"));
    ASSERT_TRUE(std::regex_search(err, m, std::regex("replayed (\\d+) frames")));
    const int64_t replayed = std::stoll(m[1]);
    ASSERT_GT(replayed, 100);
    StopWatching();

    // The same input on the new assets from the start: the recording, less its digests, which
    // are of the old assets' game.
    std::string input;
    for (const std::string& line : Lines(At("played.txt")))
        if (line.rfind("# digest", 0) != 0)
            input += line + "\n";
    WriteText(At("input.txt"), input);
    const double seconds = static_cast<double>(replayed) / 60.0 + 1;
    ASSERT_EQ(Run({"--headless", "--input", At("input.txt"), "--seconds", std::to_string(seconds),
                   "--assets", At("assets"), "--trace", At("fresh.jsonl")},
                  At("fresh.err")),
              0)
        << ReadText(At("fresh.err"));
    const auto restarted = AfterLastRestart(Lines(At("watch.jsonl")), replayed);
    const auto fresh = GameLines(Lines(At("fresh.jsonl")), replayed);
    ASSERT_GT(fresh.size(), 100u);
    EXPECT_EQ(FirstDifference(restarted, fresh), "");
    // The new value played another game than the old one did.
    EXPECT_NE(restarted, GameLines(Lines(At("watch.jsonl")), replayed));
}

}  // namespace
