/*
 * Opens the window and renderer that a suite's tests share, and reads colours back from images by
 * logical position. The window comes first because the renderer needs its GL context.
 */
#include "GlFixture.h"

#include <cmath>

namespace engine::render::testing {

std::unique_ptr<Window> GlTest::_window;
std::unique_ptr<Renderer> GlTest::_renderer;
std::string GlTest::_error;

void GlTest::SetUpTestSuite() {
    // A failure leaves the pointer null and its reason in _error, which SetUp later reports for
    // each test.
    _window = Window::Open(Window::Mode::Offscreen, Width, Height, "render test", _error);
    if (_window) {
        _renderer = Renderer::Create(_error);
    }
}

void GlTest::TearDownTestSuite() {
    _renderer.reset();  // before the window: it frees GL objects in the window's context
    _window.reset();
}

void GlTest::SetUp() {
    // A missing window skips the test, but a window without a renderer fails it.
    if (!_window) {
        GTEST_SKIP() << "no GL ES 3 context: " << _error;
    }
    ASSERT_NE(_renderer, nullptr) << _error;
}

void GlTest::Begin(glm::vec4 clearColor) {
    const glm::ivec2 size = _window->DrawableSize();
    _renderer->BeginFrame(size.x, size.y, clearColor);
}

glm::u8vec4 SampleLogical(const Image& image, glm::vec2 logical) {
    const Letterbox box = ComputeLetterbox({image.width, image.height});
    const int x = box.x + static_cast<int>(std::floor(logical.x * box.scale));
    const int yFromBottom = box.y + static_cast<int>(std::floor(logical.y * box.scale));
    // Image rows count from the top, logical y from the bottom. In a 540 x 960 image, logical
    // (540, 960) gives x 270 and 480 from the bottom, so row 479.
    return image.At(x, image.height - 1 - yFromBottom);
}

int CountLogical(const Image& image, glm::vec2 min, glm::vec2 max,
                 const std::function<bool(glm::u8vec4)>& test) {
    const Letterbox box = ComputeLetterbox({image.width, image.height});
    int count = 0;
    for (float y = min.y; y < max.y; y += 1.0f / box.scale) {
        for (float x = min.x; x < max.x; x += 1.0f / box.scale) {
            count += test(SampleLogical(image, {x, y})) ? 1 : 0;
        }
    }
    return count;
}

bool Near(glm::u8vec4 pixel, glm::vec4 color, float tolerance) {
    // Alpha is left out of the comparison.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] / 255.0f - color[c]) > tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::render::testing
