// Screenshots are written whole or not at all, never over something that is not a picture
// file, and a failure says why in the system's words.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "support/TestFiles.h"

namespace {

using engine::render::Image;
using engine::test::ReadText;
using engine::test::WriteText;
namespace fs = std::filesystem;

Image TwoByTwo() {
    Image image;
    image.width = 2;
    image.height = 2;
    // Two by two pixels of four bytes each make 16.
    image.rgba.assign(16, 200);
    return image;
}

class PngFile : public engine::test::TempDirTest {};

TEST_F(PngFile, ReplacesAnOldPictureWholeAndLeavesNoTemporaryFile) {
    const fs::path shot = _dir / "shot.png";
    WriteText(shot, "old");
    std::string error;
    ASSERT_TRUE(WritePng(TwoByTwo(), shot.string(), error)) << error;
    // A PNG signature has one non-text byte before these three letters, so the comparison starts
    // at index 1.
    EXPECT_EQ(ReadText(shot).substr(1, 3), "PNG");
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 1);
}

TEST_F(PngFile, RefusesWhatCannotTakeAPictureWithTheReason) {
    WriteText(_dir / "notes.txt", "keep");
    // Nothing reads from this pipe, so a plain blocking open for writing would hang the test; the
    // refusal has to come before that.
    ASSERT_EQ(mkfifo((_dir / "pipe").c_str(), 0644), 0);
    struct Case {
        fs::path path;
        const char* fragment;
    };
    const Case cases[] = {
        {"/dev/null", "'/dev/null': it is not a regular file"},
        {_dir / "pipe", "pipe': it is not a regular file"},
        {_dir, "it is not a regular file"},
        {_dir / "notes.txt" / "shot.png", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WritePng(TwoByTwo(), c.path.string(), error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    // The refusal must also leave the device in place: renaming a finished picture over it would
    // turn it into a regular file.
    struct stat info {};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(ReadText(_dir / "notes.txt"), "keep");
    // The two entries are notes.txt and the pipe; a temporary file left by a failed write would
    // make a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 2);
}

}  // namespace
