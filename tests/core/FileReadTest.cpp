// The one bounded file reader: what it reads, what it refuses and why, without ever blocking on
// a FIFO or reading a never-ending device past its limit.
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::FileRead;
using Status = FileRead::Status;

// Builds a scratch directory holding one entry of each kind the reader must tell apart, then
// compares the returned statuses with expected ones. SetUp and TearDown run around each test, so
// both tests start from the same fresh entries. The first test puts every path through
// ReadFileBounded and CheckRegularFile; the second passes false as the last argument to let
// devices through.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) / ("file_read_" + std::to_string(::getpid()));
        // A run that died before TearDown may have left this directory under a reused process id,
        // and mkfifo fails if its name exists.
        fs::remove_all(_dir);
        // Makes _dir as well as the folder in it, which the writes below need because ofstream
        // creates no directories.
        fs::create_directories(_dir / "folder");
        Write("ten", "0123456789");
        Write("empty", "");
        ASSERT_EQ(::mkfifo((_dir / "fifo").c_str(), 0600), 0);
        fs::create_symlink(_dir / "ten", _dir / "link");
    }
    void TearDown() override { fs::remove_all(_dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name) << text;
    }
    std::string At(const std::string& name) const { return (_dir / name).string(); }

    fs::path _dir;
};

TEST_F(FileReadTest, ReadsARegularFileWithinItsLimitAndTellsEveryOtherCaseApart) {
    struct Case {
        const char* name;
        std::string path;
        size_t limit;
        Status read;   // ReadFileBounded, regular files only
        Status check;  // CheckRegularFile
    };
    // The limit is inclusive: the ten bytes of "ten" pass at 10 and are too large at 9.
    const Case cases[] = {
        {"a file at its limit", At("ten"), 10, Status::Read, Status::Read},
        {"an empty file", At("empty"), 10, Status::Read, Status::Read},
        {"a byte over the limit", At("ten"), 9, Status::TooLarge, Status::TooLarge},
        {"nothing there", At("none"), 10, Status::Missing, Status::Missing},
        {"a missing folder on the way", At("none/ten"), 10, Status::Missing, Status::Missing},
        {"a file used as a folder", At("ten/x"), 10, Status::Missing, Status::Missing},
        {"a folder", At("folder"), 10, Status::Folder, Status::Folder},
        {"a FIFO without a writer", At("fifo"), 10, Status::NotRegular, Status::NotRegular},
        {"a device", "/dev/null", 10, Status::NotRegular, Status::NotRegular},
        // Read through, but a link is not what a checked path may hold.
        {"a link to a file", At("link"), 10, Status::Read, Status::NotRegular},
    };
    for (const Case& c : cases) {
        // Old content shows that a successful read replaces the text, even when the file is empty.
        std::string text = "stale";
        EXPECT_EQ(engine::ReadFileBounded(c.path, c.limit, text).status, c.read) << c.name;
        if (c.read == Status::Read) {
            EXPECT_EQ(text, c.path == At("empty") ? "" : "0123456789") << c.name;
        }
        EXPECT_EQ(engine::CheckRegularFile(c.path, c.limit).status, c.check) << c.name;
    }
}

TEST_F(FileReadTest, WithoutTheRegularRuleADeviceIsReadUpToTheLimitOnly) {
    std::string text;
    EXPECT_EQ(engine::ReadFileBounded("/dev/zero", 1000, text, false).status, Status::TooLarge);
    // The text may overshoot the limit, but by no more than 65536 bytes, so 66536 here.
    EXPECT_LE(text.size(), 1000u + (1u << 16));
    EXPECT_TRUE(engine::ReadFileBounded("/dev/null", 1000, text, false).Ok());
    EXPECT_EQ(text, "");
    // A folder is refused even with the regular-file rule off.
    EXPECT_EQ(engine::ReadFileBounded(At("folder"), 1000, text, false).status, Status::Folder);
}

}  // namespace
