/*
 * Feeds hand-made SDL mouse and finger events to PointerTracker and checks the single stream of
 * pointer events that comes out. One source holds the pointer from its press until its release or
 * a cancel, and the others are ignored meanwhile. Handle appends to the caller's vector, so the
 * tests compare a whole sequence of phases after several calls.
 */
#include "engine/render/PointerTracker.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::render {
namespace {

// A 540 x 960 window over an equal drawable: window pixels are half a logical pixel.
const glm::ivec2 Size{540, 960};

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, and motion and button events lay out their fields differently, so only
    // the member that matches the type is filled.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.button = button;
        event.button.which = which;
    }
    return event;
}

// SDL gives finger positions as fractions of the window from its top left, not as pixels like the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// D, M, U, C for each pointer event, to compare whole sequences at a glance.
std::string Phases(const std::vector<PointerEvent>& events) {
    std::string out;
    for (const PointerEvent& e : events) {
        out += e.phase == PointerPhase::Down     ? 'D'
               : e.phase == PointerPhase::Up     ? 'U'
               : e.phase == PointerPhase::Cancel ? 'C'
                                                 : 'M';
    }
    return out;
}

struct Script {
    const char* name;
    std::vector<SDL_Event> events;
    const char* expected;
};

TEST(PointerTracker, OnePrimaryPointerFromMouseOrFirstFinger) {
    // In the echo case the last click arrives after the finger has lifted, so it must be refused
    // for its SDL_TOUCH_MOUSEID and not merely because the pointer is busy. In the second finger
    // case, finger 2 was never accepted, so its later motion and release add nothing, while finger
    // 3 starts a new press and gives the final D.
    const Script scripts[] = {
        {"mouse press, drag, release",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEMOTION, 20, 20),
          Mouse(SDL_MOUSEBUTTONUP, 20, 20)},
         "DMU"},
        {"hover moves without pressing", {Mouse(SDL_MOUSEMOTION, 5, 5)}, "M"},
        {"right button is not the pointer",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
         ""},
        {"a repeated down and a stray up count once",
         {Mouse(SDL_MOUSEBUTTONUP, 1, 1), Mouse(SDL_MOUSEBUTTONDOWN, 1, 1),
          Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEBUTTONUP, 1, 1)},
         "DU"},
        {"a touch echoed as a mouse click counts once",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         "DU"},
        {"a second finger is ignored, even after the first lifts",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 1, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 2, 0.7f, 0.7f), Finger(SDL_FINGERUP, 2, 0.7f, 0.7f),
          Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)},
         "DUD"},
        {"the mouse waits while a finger holds the pointer",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONDOWN, 1, 1),
          Mouse(SDL_MOUSEMOTION, 2, 2), Finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f),
          Mouse(SDL_MOUSEBUTTONUP, 2, 2), Finger(SDL_FINGERUP, 1, 0.2f, 0.2f)},
         "DMU"},
        {"a finger waits while the mouse holds the pointer",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f),
          Finger(SDL_FINGERUP, 1, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONUP, 1, 1)},
         "DU"},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // A fresh tracker for each script keeps a press left open by one, such as "DUD", from
        // blocking the next.
        PointerTracker tracker;
        std::vector<PointerEvent> out;
        for (const SDL_Event& event : script.events) {
            tracker.Handle(event, Size, Size, out);
        }
        EXPECT_EQ(Phases(out), script.expected);
        // The pointer is held exactly when the last event was a press in these scripts, as the
        // only drags end in a release and a hover is not a press.
        EXPECT_EQ(tracker.IsDown(), Phases(out).ends_with('D'));
    }
}

TEST(PointerTracker, PositionsAreLogicalPixelsFromTheBottomLeft) {
    PointerTracker tracker;
    std::vector<PointerEvent> out;
    tracker.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 960), Size, Size, out);
    // The mouse has to let go first, or the finger's press would be ignored and out[2] would not
    // exist.
    tracker.Handle(Mouse(SDL_MOUSEBUTTONUP, 0, 960), Size, Size, out);
    tracker.Handle(Finger(SDL_FINGERDOWN, 4, 0.25f, 0.25f), Size, Size, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].position, glm::vec2(0, 0));
    EXPECT_NEAR(out[2].position.x, 270.0f, 0.01f);
    // A quarter of the way down from the top is three quarters up from the bottom: 0.75 * 1920 =
    // 1440.
    EXPECT_NEAR(out[2].position.y, 1440.0f, 0.01f);
}

TEST(PointerTracker, CancelEndsAHeldPointerAtItsLastPositionWithoutARelease) {
    PointerTracker tracker;
    std::vector<PointerEvent> out;
    // With nothing held, a cancel adds no event.
    tracker.Cancel(0, out);
    EXPECT_TRUE(out.empty());
    tracker.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Size, Size, out);
    tracker.Handle(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.0f), Size, Size, out);
    // Cancel is given a time but no position, so the event takes the last one seen: the finger at
    // the top edge, logical y 1920.
    tracker.Cancel(77, out);
    ASSERT_EQ(Phases(out), "DMC");
    EXPECT_NEAR(out[2].position.y, 1920.0f, 0.01f);
    EXPECT_EQ(out[2].timestamp, 77u);
    EXPECT_FALSE(tracker.IsDown());
    // The finger's own release after the cancel must not produce a release.
    tracker.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.0f), Size, Size, out);
    EXPECT_EQ(Phases(out), "DMC");
}

// A platform reports the system's cancel as an SDL event of the registered type; the press it
// ends may be the mouse's or a finger's, and the events keep SDL's times.
TEST(PointerTracker, TheRegisteredCancelEventCancelsAndEventsKeepTheirTimes) {
    SDL_Event cancel{};
    cancel.type = PointerTracker::CancelEventType();
    cancel.common.timestamp = 40;
    // SDL_RegisterEvents returns this value when no event numbers are left.
    ASSERT_NE(cancel.type, static_cast<Uint32>(-1));
    EXPECT_EQ(PointerTracker::CancelEventType(), cancel.type);  // registered once
    // Each press is copied because the list's elements are const and the timestamp is set below.
    for (SDL_Event press :
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f)}) {
        press.common.timestamp = 25;
        PointerTracker tracker;
        std::vector<PointerEvent> out;
        tracker.Handle(press, Size, Size, out);
        tracker.Handle(cancel, Size, Size, out);
        // This stops the test on a wrong sequence, before out[1] is read.
        ASSERT_EQ(Phases(out), "DC");
        EXPECT_EQ(out[0].timestamp, 25u);
        EXPECT_EQ(out[1].timestamp, 40u);
        EXPECT_FALSE(tracker.IsDown());
    }
}

}  // namespace
}  // namespace engine::render
