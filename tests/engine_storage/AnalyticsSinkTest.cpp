/*
 * Checks two receivers of game reports: one appends a JSON line per report to a file, the other
 * keeps the reports in memory. The file tests put something at a path in the fixture's temporary
 * folder, build a sink on it, send reports and compare what the file then holds; the failure tests
 * also capture stderr and count warnings. A stepping clock makes whole lines comparable, and a
 * process-wide size limit makes appends fail. That limit must be lifted before a later report can
 * succeed.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/storage/FileAnalyticsSink.h"
#include "engine/storage/MemoryAnalyticsSink.h"
#include "support/TestFiles.h"

namespace engine {
namespace {

using test::CountWarnings;
using test::ReadText;
using test::StderrCapture;
using test::WriteText;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A last line without a newline counts like one with it: "a\nb" and "a\nb\n" both give two lines,
// and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// 2024-05-01T09:30:00Z plus a step of 1.25 s per report, so every stamp is known.
FileAnalyticsSink::Clock SteppingClock() {
    // Held through a shared pointer so that copies of the returned clock go on with one sequence
    // instead of each starting again at 09:30.
    auto next = std::make_shared<std::chrono::system_clock::time_point>(
        std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 9h + 30min);
    return [next] {
        // The time is read before the step, so the first report is stamped 09:30:00.000 and the
        // fourth, three steps on, 09:30:03.750.
        const auto now = *next;
        *next += 1250ms;
        return now;
    };
}

class FileAnalyticsSinkTest : public test::TempDirTest {};

TEST_F(FileAnalyticsSinkTest, WritesOneJsonLinePerReport) {
    // Nothing here creates the "data" folder, so the sink has to.
    const fs::path file = _dir / "data" / "analytics.jsonl";
    FileAnalyticsSink sink(file, SteppingClock());
    AnalyticsSink& reports = sink;
    reports.GameStarted();
    reports.GameFinished(50.0f);
    reports.GameFinished(0.1f);
    reports.GameFinished(-2.5f);

    // Scores must be written in short form: 0.1f widened to double would otherwise read
    // 0.10000000149011612.
    const std::vector<std::string> expected = {
        R"({"event":"game_started","time":"2024-05-01T09:30:00.000Z"})",
        R"({"event":"game_finished","score":50,"time":"2024-05-01T09:30:01.250Z"})",
        R"({"event":"game_finished","score":0.1,"time":"2024-05-01T09:30:02.500Z"})",
        R"({"event":"game_finished","score":-2.5,"time":"2024-05-01T09:30:03.750Z"})",
    };
    EXPECT_EQ(Lines(ReadText(file)), expected);
}

TEST_F(FileAnalyticsSinkTest, AppendsToWhatAnEarlierRunWrote) {
    const fs::path file = _dir / "analytics.jsonl";
    WriteText(file, "{\"event\":\"game_started\",\"time\":\"earlier\"}\n");
    FileAnalyticsSink sink(file);
    sink.GameStarted();

    const std::vector<std::string> lines = Lines(ReadText(file));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"event\":\"game_started\",\"time\":\"earlier\"}");
    // No clock was passed in, so only the shape of the stamp can be checked.
    const std::regex stamped(
        R"(\{"event":"game_started","time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z"\})");
    EXPECT_TRUE(std::regex_match(lines[1], stamped)) << lines[1];
}

TEST_F(FileAnalyticsSinkTest, AnUnwritableFileWarnsOnceAndTheGameGoesOn) {
    const fs::path blocker = _dir / "blocker";
    WriteText(blocker, "x");
    // A path below a regular file cannot be opened by any user, root included, so this needs no
    // permission changes.
    FileAnalyticsSink sink(blocker / "analytics.jsonl");
    StderrCapture err;
    sink.GameStarted();
    sink.GameFinished(3.0f);
    sink.GameStarted();
    const std::string warnings = err.Take();
    EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
    EXPECT_EQ(ReadText(blocker), "x");
}

// While it lives, no file of this process may grow past `bytes`, as on a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit tight = _old;
        // Only the soft limit is lowered; the untouched hard limit lets an unprivileged process
        // raise it again in the destructor.
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
        _oldHandler = signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of being killed
    }
    ~FileSizeLimit() {
        // The limit goes back first, so no write can meet it once the signal's old handling has
        // returned.
        setrlimit(RLIMIT_FSIZE, &_old);
        signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    sighandler_t _oldHandler = nullptr;
};

// An append that does not fit leaves the file exactly as it was, however much of the line
// would have fitted; the next report once there is room lands as a whole line of its own.
TEST_F(FileAnalyticsSinkTest, AFullDiskLeavesTheFileAsItWas) {
    const fs::path file = _dir / "analytics.jsonl";
    const std::string before = "{\"event\":\"game_started\",\"time\":\"earlier\"}\n";
    for (size_t room : {size_t{0}, size_t{1}, size_t{30}, size_t{50}}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        WriteText(file, before);
        FileAnalyticsSink sink(file, SteppingClock());
        StderrCapture err;
        {
            // The limit counts the whole file: `before` has 42 bytes, so 30 of room means a limit
            // of 72.
            FileSizeLimit full(before.size() + room);
            sink.GameFinished(1234.5f);
            sink.GameStarted();
        }
        const std::string warnings = err.Take();
        EXPECT_EQ(ReadText(file), before);
        EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
        EXPECT_NE(warnings.find(file.string()), std::string::npos) << warnings;
        EXPECT_NE(warnings.find("File too large"), std::string::npos) << warnings;

        // The same sink is used again, so a failure must not disable it; exactly two lines show
        // that the failed reports are not replayed.
        sink.GameFinished(7.0f);
        const std::vector<std::string> lines = Lines(ReadText(file));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(lines[1])["score"], 7);
    }
}

// The reports stay in their folder: a link there, or anything but a plain file, is refused
// with a warning that says so, and what it points at is left alone. A FIFO does not block.
TEST_F(FileAnalyticsSinkTest, RefusesAnythingButAPlainFile) {
    const fs::path file = _dir / "analytics.jsonl";
    const fs::path outside = _dir / "elsewhere.txt";
    enum class Make { LinkToFile, DanglingLink, Fifo, Folder };
    struct Case {
        const char* name;
        Make make;
        const char* fragment;
    };
    const Case cases[] = {
        {"link to a file elsewhere", Make::LinkToFile, "symbolic link"},
        {"link to nothing", Make::DanglingLink, "symbolic link"},
        {"FIFO", Make::Fifo, "not a regular file"},
        {"folder", Make::Folder, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        // Removing a link leaves its target, so the target needs its own removal or the dangling
        // case would find a file.
        fs::remove_all(outside);
        if (c.make == Make::LinkToFile) {
            WriteText(outside, "keep\n");
            fs::create_symlink(outside, file);
        } else if (c.make == Make::DanglingLink) {
            fs::create_symlink(outside, file);
        } else if (c.make == Make::Fifo) {
            // Opening a FIFO for writing normally waits for a reader, and there is none here.
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        } else {
            fs::create_directory(file);
        }
        FileAnalyticsSink sink(file);
        // Capture starts after construction, so the warning counted must come from the report.
        StderrCapture err;
        sink.GameStarted();
        const std::string warnings = err.Take();
        EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
        EXPECT_NE(warnings.find(c.fragment), std::string::npos) << warnings;
        EXPECT_NE(warnings.find(file.string()), std::string::npos) << warnings;
        if (c.make == Make::LinkToFile) {
            EXPECT_EQ(ReadText(outside), "keep\n");
        }
        // An open that creates missing files would follow the dangling link and make its target.
        EXPECT_FALSE(c.make == Make::DanglingLink && fs::exists(outside)) << "created through it";
    }
}

TEST(MemoryAnalyticsSinkTest, RecordsReportsInOrder) {
    MemoryAnalyticsSink memory;
    AnalyticsSink& sink = memory;
    sink.GameStarted();
    sink.GameStarted();
    sink.GameFinished(50.0f);

    using Event = MemoryAnalyticsSink::Event;
    const auto& reports = memory.Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].event, Event::GameStarted);
    // A start report carries no score at all, which differs from a score of 0.
    EXPECT_FALSE(reports[1].score.has_value());
    EXPECT_EQ(reports[2].event, Event::GameFinished);
    // An empty optional never equals a number, so this also checks that the score is there.
    EXPECT_EQ(reports[2].score, 50.0f);
}

}  // namespace
}  // namespace engine
