#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine::render::testing {

// One offscreen window and renderer per test suite: baking the font and building shaders once
// keeps the GL tests quick. Tests skip where no GL ES 3 context can be made.
class GlTest : public ::testing::Test {
protected:
    static constexpr int Width = 540;  // half the logical screen: one pixel is two logical ones
    static constexpr int Height = 960;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    Renderer& Draw() { return *_renderer; }
    void Begin(glm::vec4 clearColor);

    static std::unique_ptr<Window> _window;
    static std::unique_ptr<Renderer> _renderer;
    static std::string _error;
};

// Pixel of the logical screen point in an image of the whole drawable.
glm::u8vec4 SampleLogical(const Image& image, glm::vec2 logical);
// Pixels inside a logical rectangle that pass the test.
int CountLogical(const Image& image, glm::vec2 min, glm::vec2 max,
                 const std::function<bool(glm::u8vec4)>& test);
bool Near(glm::u8vec4 pixel, glm::vec4 color, float tolerance = 0.04f);

}  // namespace engine::render::testing
