#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine::render {

// RGBA8 pixels, top row first (the order image files and viewers use).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Column x, row y counted from the top.
    glm::u8vec4 At(int x, int y) const;
};

bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine::render
