// The nailrush program under faults: what it cannot do as asked ends the run with a message
// naming the option or file and the system's reason, and a non-zero exit. Recordings and traces
// are written as the run goes, so a full disk or a kill leaves whole lines, and a recording
// replays with the frame timing it was made with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameClock.h"
#include "app/InputScript.h"
#include "support/TestFiles.h"

namespace {

using engine::test::ReadText;
using engine::test::WriteText;
namespace fs = std::filesystem;

constexpr unsigned kWatchdogSeconds = 120;  // a hung run is killed rather than hanging the suite

struct Exit {
    int code = -1;  // -1: killed by a signal
    std::string err;
};

// Starts the game with stdout discarded (or written to `stdoutPath`, or with kClosedPipe into a
// pipe nobody reads) and stderr into a pipe. In the child, the file size limit applies to every
// file it writes; SIGXFSZ and SIGPIPE are left as a shell leaves them, so the game has to cope.
constexpr const char* kClosedPipe = "|closed";
pid_t Start(const std::vector<std::string>& args, int& errPipe,
            std::optional<rlim_t> fileLimit = {}, const char* stdoutPath = "/dev/null") {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        if (std::string(stdoutPath) == kClosedPipe) {
            int out[2];
            (void)!pipe(out);
            close(out[0]);
            dup2(out[1], STDOUT_FILENO);
        } else {
            dup2(open(stdoutPath, O_WRONLY), STDOUT_FILENO);
        }
        close(fds[0]);
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        if (fileLimit) {
            rlimit limit{*fileLimit, *fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        alarm(kWatchdogSeconds);
        std::vector<std::string> all = args;
        all.insert(all.begin(), NAILRUSH_BINARY);
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    errPipe = fds[0];
    return pid;
}

Exit Finish(pid_t pid, int errPipe) {
    Exit out;
    char buffer[4096];
    for (ssize_t got; (got = read(errPipe, buffer, sizeof buffer)) > 0;)
        out.err.append(buffer, static_cast<size_t>(got));
    close(errPipe);
    int status = 0;
    waitpid(pid, &status, 0);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

Exit RunGame(const std::vector<std::string>& args, std::optional<rlim_t> fileLimit = {},
             const char* stdoutPath = "/dev/null") {
    int errPipe = -1;
    const pid_t pid = Start(args, errPipe, fileLimit, stdoutPath);
    return Finish(pid, errPipe);
}

class RunTest : public engine::test::TempDirTest {
protected:
    std::string At(const std::string& name) const { return (_dir / name).string(); }
};

TEST_F(RunTest, WhatCannotBeDoneAsAskedFailsNamingTheOptionAndTheReason) {
    WriteText(At("bad_seed.txt"), "# seed -1\n0.5 down 1 1\n");
    WriteText(At("tiny_dt.txt"), "# seed 1\n# frame-dt 1e-300\n");
    WriteText(At("recorded.txt"), "# seed 3\n# frame-dt 0.0166666675\n0.5 down 1 1\n");
    WriteText(At("jittered.txt"), "# seed 3\n# frame-dt 0.02\n# frame-jitter 0.01\n");
    fs::create_directory(At("no_level"));
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
        const char* stdoutPath = "/dev/null";
    };
    const Case cases[] = {
        {{"--assets", At("missing")}, "missing': No such file or directory"},
        {{"--assets", At("bad_seed.txt")}, "bad_seed.txt': not a folder"},
        {{"--assets", At("no_level")}, "levels/levels.json"},
        {{"--seconds", "1", "--trace", "/dev/full"}, "--trace: cannot write '/dev/full': No space"},
        {{"--seconds", "1", "--stats", "/dev/full"}, "--stats: cannot write '/dev/full': No space"},
        {{"--seconds", "5", "--autoplay", "--record", "/dev/full"},
         "--record: cannot write '/dev/full': No space"},
        {{"--seconds", "1", "--trace", At("no/such/folder.jsonl")},
         "folder.jsonl': No such file or directory"},
        {{"--seconds", "1", "--record", At("no/such/input.txt")}, "No such file or directory"},
        {{"--input", At("bad_seed.txt")}, "line 1: '# seed' wants a whole number"},
        {{"--input", "/dev/zero"}, "'/dev/zero': it is larger than the limit of 268435456 bytes"},
        {{"--seconds", "40", "--autoplay", "--seed", "3"},
         "--autoplay: cannot write to standard output: No space left on device",
         "/dev/full"},
        {{"--input", At("tiny_dt.txt")}, "'# frame-dt' wants seconds from 0.0001 to 1"},
        {{"--input", At("recorded.txt"), "--frame-dt", "0.02"},
         "--frame-dt 0.0199999996 conflicts"},
        {{"--input", At("recorded.txt"), "--seed", "4"}, "--seed 4 conflicts"},
        {{"--input", At("recorded.txt"), "--frame-jitter", "0.001"}, "--frame-jitter 0.001"},
        {{"--input", At("jittered.txt"), "--frame-jitter", "0"}, "--frame-jitter 0 conflicts"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        SCOPED_TRACE(testing::PrintToString(args));
        const Exit run = RunGame(args, {}, c.stdoutPath);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
    }
}

// A file-size limit stands in for a disk that fills up during the run: the run ends with the
// reason and a non-zero exit, and the file holds whole lines only.
TEST_F(RunTest, AFullDiskEndsTheRunAndLeavesWholeLines) {
    struct Case {
        const char* option;
        rlim_t limit;
    };
    for (const Case& c : {Case{"--record", 700}, Case{"--trace", 5000}}) {
        SCOPED_TRACE(c.option);
        const std::string file = At(std::string(c.option + 2) + ".out");
        const Exit run =
            RunGame({"--headless", "--autoplay", "--seconds", "45", "--seed", "3", c.option, file},
                    c.limit);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(
            run.err.find(std::string(c.option) + ": cannot write '" + file + "': File too large"),
            std::string::npos)
            << run.err;
        const std::string text = ReadText(file);
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.size(), c.limit);
        EXPECT_GT(text.size(), c.limit / 2) << "filled up to the limit before failing";
        EXPECT_EQ(text.back(), '\n');
        if (std::string(c.option) == "--record") {
            app::InputScript script;
            std::string error;
            EXPECT_TRUE(app::ParseInputScript(text, script, error)) << error;
        } else {
            for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                EXPECT_EQ(text[end - 1], '}') << text.substr(at, end - at);
        }
    }
}

// Output that cannot go anywhere ends the run with the reason, never by a signal: standard
// output closed on the other side, a screenshot asked for and not taken.
TEST_F(RunTest, OutputThatCannotBeHadEndsTheRunWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
        const char* stdoutPath = "/dev/null";
    };
    const Case cases[] = {
        {{"--autoplay", "--seconds", "40"},
         "cannot write to standard output: Broken pipe",
         kClosedPipe},
        {{"--seconds", "1", "--screenshot", "0.5:" + At("shot.png")},
         "screenshot at 0.5 s not taken: this run does not draw"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        SCOPED_TRACE(testing::PrintToString(args));
        const Exit run = RunGame(args, {}, c.stdoutPath);
        EXPECT_GT(run.code, 0) << "not killed by a signal, and not a success";
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
    }
}

// An output that is the same file as another output, an input, the scene or anything in the
// assets folder is refused before anything is opened, so nothing is lost or mixed: by path,
// by a link, by a hard link, existing or not.
TEST_F(RunTest, AnOutputThatIsAnotherFileOfTheRunIsRefused) {
    const fs::path assets = _dir / "assets";
    fs::copy(NAILRUSH_ASSETS, assets, fs::copy_options::recursive);
    const std::string level = (assets / "scenes" / "level.json").string();
    const std::string levelText = ReadText(level);
    const std::string recording = At("recording.txt");
    const std::string recordingText = "# seed 3\n0.5 down 540 960\n0.6 up 540 960\n";
    WriteText(recording, recordingText);
    fs::create_symlink(recording, At("link.txt"));
    fs::create_hard_link(recording, At("hard.txt"));
    fs::create_hard_link(level, At("level-hard.json"));
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const std::string x = At("x.out");
    const Case cases[] = {
        {{"--input", recording, "--trace", recording}, "--trace '"},
        {{"--input", recording, "--record", At("link.txt")}, "is the same file as --input"},
        {{"--input", recording, "--stats", At("hard.txt")}, "is the same file as --input"},
        {{"--trace", x, "--record", x}, "is the same file as --trace"},
        {{"--trace", x, "--stats", _dir.string() + "/./sub/../x.out"}, "same file as --trace"},
        {{"--trace", x, "--screenshot", "1:" + x}, "is the same file as --trace"},
        {{"--screenshot", "1:" + x, "--screenshot", "2:" + x}, "same file as --screenshot"},
        {{"--trace", level}, "is in the assets folder"},
        {{"--trace", At("level-hard.json")}, "is in the assets folder"},
        {{"--stats", (assets / "new.csv").string()}, "is in the assets folder"},
        {{"--scene", level, "--record", level}, "is the same file as --scene"},
        {{"--scene", recording, "--trace", At("link.txt")}, "is the same file as --scene"},
        {{"--trace", At("config/settings.json")}, "is the same file as the settings file"},
        {{"--record", At("config/settings.json.lock")}, "same file as the settings lock file"},
        {{"--stats", At("data/analytics.jsonl")}, "is the same file as the analytics file"},
    };
    const engine::test::ScopedEnv config("NAILRUSH_CONFIG_DIR", At("config").c_str());
    const engine::test::ScopedEnv data("NAILRUSH_DATA_DIR", At("data").c_str());
    fs::create_directory(At("sub"));
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--headless", "--seconds", "1", "--assets", assets.string()});
        SCOPED_TRACE(testing::PrintToString(args));
        const Exit run = RunGame(args);
        EXPECT_NE(run.code, 0);
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(recording), recordingText);
        EXPECT_EQ(ReadText(level), levelText);
        EXPECT_FALSE(fs::exists(x));
        EXPECT_FALSE(fs::exists(assets / "new.csv"));
    }
}

size_t ActionLines(const std::string& text) {
    size_t lines = 0;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines += text[at] != '#';
    return lines;
}

// A long run's stats: a line after the first frame, one a minute and one at the end, each with
// every column; a level left waiting holds as many objects at the end as after two minutes.
TEST_F(RunTest, StatsAreALineAMinuteOfRunTime) {
    const std::string file = At("stats.csv");
    const Exit run =
        RunGame({"--headless", "--seconds", "600", "--frame-dt", "0.05", "--stats", file});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = ReadText(file);
    std::vector<std::vector<double>> rows;
    size_t at = text.find('\n') + 1;
    EXPECT_EQ(text.substr(0, at), "run_s,objects,bodies,routines,rss_kb,frame_ms,frame_ms_max\n");
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::vector<double> row;
        std::string line = text.substr(at, end - at);
        for (size_t from = 0, comma; from <= line.size(); from = comma + 1) {
            comma = line.find(',', from);
            comma = comma == std::string::npos ? line.size() : comma;
            row.push_back(std::stod(line.substr(from, comma - from)));
        }
        ASSERT_EQ(row.size(), 7u) << line;
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 11u) << text;  // 0.05, 60, 120, ... 600
    EXPECT_NEAR(rows[0][0], 0.05, 1e-6);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i][0], 60.0 * static_cast<double>(i), 0.06) << i;
    EXPECT_GT(rows[2][1], 0);
    EXPECT_EQ(rows.back()[1], rows[2][1]) << "objects";
    EXPECT_EQ(rows.back()[2], rows[2][2]) << "bodies";
    EXPECT_GT(rows.back()[4], 0) << "resident memory";
    EXPECT_GE(rows.back()[6], rows.back()[5]) << "the longest frame is no shorter than the mean";
}

// The recording is how a crash is reproduced: what was played before a kill -9 is on disk.
TEST_F(RunTest, ARecordingSurvivesTheRunBeingKilled) {
    const std::string file = At("input.txt");
    int errPipe = -1;
    const pid_t pid =
        Start({"--headless", "--autoplay", "--seconds", "1000000", "--record", file}, errPipe);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ActionLines(ReadText(file)) < 12 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGKILL);
    const Exit run = Finish(pid, errPipe);
    EXPECT_EQ(run.code, -1) << "the run ended by itself: " << run.err;

    const std::string text = ReadText(file);
    EXPECT_GE(ActionLines(text), 12u);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    app::InputScript script;
    std::string error;
    EXPECT_TRUE(app::ParseInputScript(text, script, error)) << error;
    EXPECT_EQ(script.seed, 1u);
}

// Replayed with nothing but --input, a recording plays the same game, line for line of the
// trace, whatever frame timing it was made with. A recording from before recordings carried
// their timing (seed only) replays at the default frame delta.
TEST_F(RunTest, ARecordingReplaysWithItsOwnFrameTiming) {
    struct Case {
        const char* name;
        std::vector<std::string> timing;
        bool dropTimingLines;
    };
    const Case cases[] = {
        {"jittered at 30 fps", {"--frame-dt", "0.0333333", "--frame-jitter", "0.01"}, false},
        {"120 fps", {"--frame-dt", "0.00833333"}, false},
        {"old recording at the default", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> record = {
            "--headless", "--autoplay", "--seconds",  "45",      "--seed",
            "5",          "--record",   At("in.txt"), "--trace", At("played.jsonl")};
        record.insert(record.end(), c.timing.begin(), c.timing.end());
        const Exit played = RunGame(record);
        ASSERT_EQ(played.code, 0) << played.err;
        std::string input = ReadText(At("in.txt"));
        EXPECT_EQ(input.find("# frame-dt") != std::string::npos, true);
        if (c.dropTimingLines) {
            input.erase(input.find("# frame-dt"),
                        input.find('\n', input.find("# frame-dt")) - input.find("# frame-dt") + 1);
            WriteText(At("in.txt"), input);
        }
        const Exit replayed = RunGame({"--headless", "--seconds", "45", "--input", At("in.txt"),
                                       "--trace", At("replayed.jsonl")});
        ASSERT_EQ(replayed.code, 0) << replayed.err;
        const std::string trace = ReadText(At("played.jsonl"));
        EXPECT_NE(trace.find("\"LevelEnd\""), std::string::npos) << "the level was played out";
        EXPECT_EQ(ReadText(At("replayed.jsonl")), trace);
    }
}

// A recording made in real time carries each frame's delta instead of a fixed one. Its replay
// steps by them, to the recorded game's digests and trace; without them it is another game.
// The deltas here are a jittered run's, written out frame by frame as a real-time run does.
TEST_F(RunTest, ARecordingWithEachFramesDeltaReplaysByThem) {
    const Exit played = RunGame({"--headless", "--autoplay", "--seconds", "45", "--seed", "5",
                                 "--frame-dt", "0.0333333", "--frame-jitter", "0.01", "--record",
                                 At("in.txt"), "--trace", At("played.jsonl")});
    ASSERT_EQ(played.code, 0) << played.err;
    std::string withDeltas, withNone;
    std::istringstream in(ReadText(At("in.txt")));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# frame-", 0) == 0)
            continue;
        withNone += line + "\n";
        withDeltas += line + "\n";
        // The deltas stand among the actions, as a recording writes them.
        if (line.rfind("# seed", 0) == 0) {
            app::FrameClock clock(0.0333333f, 0.01f, 5);
            for (int frame = 0; frame < 1500; ++frame)
                withDeltas += app::FormatDeltaLine(clock.Next()) + "\n";
        }
    }
    ASSERT_NE(withDeltas.find("# digest"), std::string::npos);
    const std::string trace = ReadText(At("played.jsonl"));
    ASSERT_NE(trace.find("\"LevelEnd\""), std::string::npos) << "the level was played out";

    WriteText(At("deltas.txt"), withDeltas);
    const Exit replayed = RunGame({"--headless", "--seconds", "45", "--input", At("deltas.txt"),
                                   "--trace", At("replayed.jsonl")});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(ReadText(At("replayed.jsonl")), trace);

    WriteText(At("none.txt"), withNone);
    const Exit other = RunGame({"--headless", "--seconds", "45", "--input", At("none.txt")});
    EXPECT_NE(other.code, 0) << "without its deltas the replay keeps the recorded game";
    EXPECT_NE(other.err.find("left the recorded game"), std::string::npos) << other.err;
}

// The digest lines of a trace, by frame.
std::vector<std::pair<int, std::string>> Digests(const std::string& trace) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("kind":"digest")") != std::string::npos)
            out.emplace_back(std::stoi(line.substr(line.find(':') + 1)),
                             line.substr(line.find(R"("hash":")") + 8, 16));
    return out;
}

// A replay that leaves the recorded game (the recording altered, or other tuning than it was
// made with) stops at the first digest that differs, naming that frame, with a non-zero exit;
// the digests before it agree. A recording without digests plays on as it always did.
TEST_F(RunTest, AReplayThatLeavesTheRecordedGameStopsAtTheFirstDigestThatDiffers) {
    const Exit played = RunGame({"--headless", "--autoplay", "--seconds", "30", "--seed", "5",
                                 "--record", At("in.txt"), "--trace", At("played.jsonl")});
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string recording = ReadText(At("in.txt"));
    const auto recorded = Digests(ReadText(At("played.jsonl")));
    ASSERT_EQ(recorded.size(), 30u) << "one digest a second at 60 frames a second";
    ASSERT_EQ(recorded[9].first, 600);
    ASSERT_NE(recording.find("# digest 600 " + recorded[9].second), std::string::npos);

    // The same shipped level, with a track that runs 10% faster.
    fs::copy(NAILRUSH_ASSETS, At("faster"), fs::copy_options::recursive);
    const std::string level = At("faster/scenes/level.json");
    std::string text = ReadText(level);
    const std::string speed = R"("_metresPerSecond": 1.0,)";
    ASSERT_NE(text.find(speed), std::string::npos);
    WriteText(level, text.replace(text.find(speed), speed.size(), R"("_metresPerSecond": 1.1,)"));

    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> options;
        bool stops;
    };
    std::string altered = recording;
    altered.replace(altered.find("# digest 600 ") + 13, 16, "0123456789abcdef");
    std::string withoutDigests;
    for (std::istringstream in(recording); std::getline(in, text);)
        if (text.rfind("# digest ", 0) != 0)
            withoutDigests += text + "\n";
    const Case cases[] = {
        {"a recorded digest altered", altered, {}, true},
        {"a faster track", recording, {"--assets", At("faster")}, true},
        {"a faster track, no digests recorded", withoutDigests, {"--assets", At("faster")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(At("replay.txt"), c.input);
        std::vector<std::string> args = {"--headless",        "--seconds",      "30",
                                         "--input",           At("replay.txt"), "--trace",
                                         At("replayed.jsonl")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Exit replayed = RunGame(args);
        const auto digests = Digests(ReadText(At("replayed.jsonl")));
        if (!c.stops) {
            EXPECT_EQ(replayed.code, 0) << replayed.err;
            EXPECT_EQ(digests.size(), recorded.size()) << "played to the end";
            continue;
        }
        EXPECT_NE(replayed.code, 0);
        // The run stops at the digest that differs: the last one in its trace.
        ASSERT_FALSE(digests.empty());
        ASSERT_LE(digests.size(), recorded.size());
        const size_t last = digests.size() - 1;
        for (size_t i = 0; i < last; ++i)
            EXPECT_EQ(digests[i], recorded[i]) << "digest " << i;
        const std::string frame = std::to_string(digests[last].first);
        EXPECT_NE(replayed.err.find("left the recorded game at frame " + frame + ":"),
                  std::string::npos)
            << replayed.err;
        if (c.options.empty())
            EXPECT_EQ(frame, "600") << "the game was the recorded one until then";
        else
            EXPECT_NE(digests[last].second, recorded[last].second) << "it was another game";
    }
}

// Jitter 0 is no jitter: the same frames and the same random numbers.
TEST_F(RunTest, NoJitterPlaysTheSameGameAsNoOption) {
    const std::vector<std::string> base = {"--headless", "--autoplay", "--seconds", "20",
                                           "--seed",     "9",          "--trace"};
    std::vector<std::string> plain = base, zero = base;
    plain.push_back(At("plain.jsonl"));
    zero.insert(zero.end(), {At("zero.jsonl"), "--frame-jitter", "0"});
    ASSERT_EQ(RunGame(plain).code, 0);
    ASSERT_EQ(RunGame(zero).code, 0);
    EXPECT_EQ(ReadText(At("zero.jsonl")), ReadText(At("plain.jsonl")));
    EXPECT_GT(ReadText(At("plain.jsonl")).size(), 1000u);
}

}  // namespace
