// The folder watcher behind hot reload: a change is reported once the folder has been quiet for
// the settle time, as one change however many steps the save took; only files of the suffix
// count, in folders that were there at the start and in ones made since.
#include "engine/storage/FileWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/TestFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = FileWatcher::Clock;

constexpr auto kSettle = 150ms;

class FileWatcherTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(_dir / "scenes");
        std::string error;
        ASSERT_TRUE(_watcher.Open(_dir.string(), ".json", kSettle, error)) << error;
    }
    // Waits for the kernel's events to be readable, then asks as if `after` had passed since.
    std::set<std::string> SettledAfter(Clock::duration after) {
        std::this_thread::sleep_for(20ms);
        const auto now = Clock::now();
        _watcher.Settled(now);  // takes the events in, stamped now
        return _watcher.Settled(now + after);
    }
    FileWatcher _watcher;
};

TEST_F(FileWatcherTest, ASaveInSeveralStepsIsOneChangeOnceTheFolderIsQuiet) {
    // An editor's save: a temporary file, written, renamed over the old one.
    test::WriteText(_dir / "scenes/level.json", "{}");
    test::WriteText(_dir / "scenes/.level.json.swp", "x");
    test::WriteText(_dir / "scenes/level.json.tmp", "{\"objects\": []}");
    fs::rename(_dir / "scenes/level.json.tmp", _dir / "scenes/level.json");
    EXPECT_TRUE(SettledAfter(kSettle / 2).empty()) << "reported before the folder was quiet";
    EXPECT_EQ(_watcher.Settled(Clock::now() + kSettle), std::set<std::string>{"scenes/level.json"});
    // Reported once: nothing more until the next change.
    EXPECT_TRUE(_watcher.Settled(Clock::now() + 10 * kSettle).empty());
}

TEST_F(FileWatcherTest, FilesOfOtherNamesAndFoldersMadeSinceTheStart) {
    test::WriteText(_dir / "notes.txt", "x");
    test::WriteText(_dir / "scenes/level.json~", "x");
    EXPECT_TRUE(SettledAfter(kSettle).empty());
    fs::create_directories(_dir / "templates/more");
    std::this_thread::sleep_for(20ms);
    _watcher.Settled();  // sees the new folders and watches them
    test::WriteText(_dir / "templates/more/nail.json", "{}");
    fs::remove(_dir / "scenes/level.json~");
    EXPECT_EQ(SettledAfter(kSettle), std::set<std::string>{"templates/more/nail.json"});
}

TEST(FileWatcher, AFolderThatIsNotThereIsRefusedWithTheReason) {
    FileWatcher watcher;
    std::string error;
    EXPECT_FALSE(watcher.Open("/nonexistent/assets", ".json", kSettle, error));
    EXPECT_NE(error.find("/nonexistent/assets"), std::string::npos) << error;
    EXPECT_FALSE(watcher.IsOpen());
    EXPECT_TRUE(watcher.Settled().empty());
}

}  // namespace
}  // namespace engine
