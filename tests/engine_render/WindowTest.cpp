/*
 * Opens real windows through SDL to check that a failed open returns null with a reason, and that
 * queued SDL events come out of one poll as quit and pointer data.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include "support/TestFiles.h"

#include <cstdlib>
#include <optional>

namespace engine::render {
namespace {

using engine::test::ScopedEnv;

TEST(Window, WindowedWithoutADisplayFailsWithAReason) {
    // Pinning SDL to x11 with no display makes the open fail on desktop machines too.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    EXPECT_EQ(Window::Open(Window::Mode::Windowed, 540, 960, "no display", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Window, OffscreenReportsQuitAndPointerEventsInLogicalPixels) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");  // the offscreen mode must not depend on it
    std::string error;
    auto window = Window::Open(Window::Mode::Offscreen, 540, 960, "events", error);
    if (!window) {
        GTEST_SKIP() << "no GL ES 3 context: " << error;
    }
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(540, 960));
    window->PollEvents();  // drop whatever the window raised when it opened

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 135;
    press.button.y = 240;
    SDL_PushEvent(&press);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    const WindowEvents events = window->PollEvents();
    EXPECT_TRUE(events.quitRequested);
    // Asserted, not expected: the lines below index the first element.
    ASSERT_EQ(events.pointer.size(), 1u);
    EXPECT_EQ(events.pointer[0].phase, PointerPhase::Down);
    // The 540x960 window is half the 1080x1920 logical screen and SDL's y runs downward, so x =
    // 135 * 2 = 270 and y = 1920 - 240 * 2 = 1440.
    EXPECT_NEAR(events.pointer[0].position.x, 270.0f, 0.01f);
    EXPECT_NEAR(events.pointer[0].position.y, 1440.0f, 0.01f);
    // A quit is reported by one poll only.
    EXPECT_FALSE(window->PollEvents().quitRequested);
}

}  // namespace
}  // namespace engine::render
