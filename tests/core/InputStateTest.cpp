// The pointer as frames see it: how much of each frame a hold covers, measured by the events'
// own times when they carry them and frame by frame when they do not, and cancelled presses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace {

using engine::InputState;
using engine::PointerEvent;
using Kind = PointerEvent::Kind;

PointerEvent At(Kind kind, std::optional<double> time) {
    return {kind, {540, 960}, time};
}

// Frames of `length` seconds from 0; every event is queued before the first frame whose span
// ends `lag` seconds or more after it (as a window's events are gathered when a frame begins;
// a busy page hands them over late). Returns the time held, the sum of each frame's fraction
// times its length.
double HeldOver(InputState& in, double length, const std::vector<PointerEvent>& events,
                double until, double lag = 0) {
    double held = 0;
    size_t next = 0;
    for (double start = 0; start < until - 1e-12; start += length) {
        while (next < events.size() && *events[next].time + lag <= start + length)
            in.Queue(events[next++]);
        in.SetFrameSpan(start, start + length);
        in.BeginFrame();
        held += in.HeldFraction() * length;
    }
    return held;
}

TEST(InputStateTest, ATimedHoldCountsItsOwnDurationAtAnyFrameRate) {
    struct Case {
        const char* name;
        double frame, press, release, lag = 0;
    };
    const Case cases[] = {
        {"0.6 s at 20 fps, off the frame grid", 0.05, 0.512, 1.112},
        {"0.6 s at 60 fps", 1 / 60.0, 0.5003, 1.1003},
        {"0.6 s at 7 fps: one frame holds both ends' parts", 1 / 7.0, 0.3, 0.9},
        {"a tap inside one long frame", 0.25, 0.3, 0.35},
        {"released exactly where a frame ends", 0.05, 0.51, 1.0},
        {"handed over a frame and a half late", 0.05, 0.512, 1.112, 0.075},
        {"a tap handed over two frames late, both ends at once", 0.05, 0.51, 0.53, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        const double held =
            HeldOver(in, c.frame, {At(Kind::Down, c.press), At(Kind::Up, c.release)}, 2.0, c.lag);
        EXPECT_NEAR(held, c.release - c.press, 1e-9);
        EXPECT_FALSE(in.Held());
    }
}

// Scripts and the built-in player queue untimed events: every frame from the press to the one
// before the release counts whole, the release frame not at all, as frame-by-frame charging
// always did, so their runs replay exactly.
TEST(InputStateTest, UntimedEventsCountWholeFramesFromThePressToTheFrameBeforeTheRelease) {
    InputState in;
    std::string fractions;
    auto frame = [&](std::vector<PointerEvent> events) {
        for (const PointerEvent& e : events)
            in.Queue(e);
        in.SetFrameSpan(0.25, 0.5);
        in.BeginFrame();
        fractions += in.HeldFraction() == 1.0 ? '1' : in.HeldFraction() == 0.0 ? '0' : '?';
    };
    frame({});
    frame({At(Kind::Down, std::nullopt)});
    frame({});
    frame({At(Kind::Up, std::nullopt)});
    frame({At(Kind::Down, std::nullopt), At(Kind::Up, std::nullopt)});  // held for one frame
    frame({});
    frame({});
    EXPECT_EQ(fractions, "0110100");
}

TEST(InputStateTest, ACancelEndsThePressWithoutARelease) {
    InputState in;
    in.Queue(At(Kind::Down, std::nullopt));
    in.Queue(At(Kind::Cancel, std::nullopt));
    in.BeginFrame();
    EXPECT_TRUE(in.Down());
    EXPECT_FALSE(in.Cancelled());  // pressed this frame: the cancel waits a frame
    in.BeginFrame();
    EXPECT_TRUE(in.Cancelled());
    EXPECT_FALSE(in.Up());
    EXPECT_FALSE(in.Held());
    EXPECT_EQ(in.FrameEvents().size(), 1u);
    EXPECT_EQ(in.FrameEvents()[0].kind, Kind::Cancel);
    // The finger's own lift after the cancel, or a cancel with nothing held, is no release.
    in.Queue(At(Kind::Up, std::nullopt));
    in.Queue(At(Kind::Cancel, std::nullopt));
    in.BeginFrame();
    EXPECT_FALSE(in.Up());
    EXPECT_FALSE(in.Cancelled());
    // A press the interface claimed stays claimed through its cancel.
    in.Queue(At(Kind::Down, std::nullopt));
    in.BeginFrame();
    in.ClaimPress();
    in.Queue(At(Kind::Cancel, std::nullopt));
    in.BeginFrame();
    EXPECT_TRUE(in.Cancelled());
    EXPECT_TRUE(in.PressClaimed());
}

}  // namespace
