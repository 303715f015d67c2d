#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <memory>

namespace engine::render {
namespace {

Image Pattern(int width, int height) {
    Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = uint8_t(i * 37 + i / 7);  // rows unlike each other, wrapping bytes
    return image;
}

// The file reads back as the very pixels written, for shapes down to one pixel and odd sizes.
TEST(WritePng, ReadsBackAsWritten) {
    for (auto [width, height] : {std::pair{1, 1}, {3, 7}, {540, 960}}) {
        const Image image = Pattern(width, height);
        const std::string path = ::testing::TempDir() + "image_test.png";
        std::string error;
        ASSERT_TRUE(WritePng(image, path, error)) << error;
        int w = 0, h = 0, channels = 0;
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
            stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
        ASSERT_TRUE(pixels) << width << "x" << height;
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels.get()))
            << width << "x" << height;
    }
}

TEST(WritePng, RefusesNoPixelsAndUnwritablePaths) {
    std::string error;
    EXPECT_FALSE(WritePng(Image{}, ::testing::TempDir() + "empty.png", error));
    EXPECT_NE(error.find("no pixels"), std::string::npos);
    EXPECT_FALSE(WritePng(Image{2, 2, {1, 2, 3}}, ::testing::TempDir() + "short.png", error));
    // A folder that cannot exist: its parent is a regular file.
    const std::string file = ::testing::TempDir() + "image_test_plain_file";
    std::ofstream(file) << "x";
    error.clear();
    EXPECT_FALSE(WritePng(Pattern(2, 2), file + "/x.png", error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
