// Tap to hold: one tap begins the press game code sees and the next tap ends it, at any frame
// rate and however late the events come; the taps' own lifts are never seen, a tap the user
// interface claims changes nothing, and a press the system takes over ends without a release.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace {

using engine::InputState;
using engine::PointerEvent;
using Kind = PointerEvent::Kind;

PointerEvent At(Kind kind, std::optional<double> time = std::nullopt) {
    return {kind, {540, 960}, time};
}

// One frame of game code's view: what it saw, frame by frame.
struct Seen {
    std::string marks;  // per frame: D down, H held, U up, C cancelled, . nothing
    double held = 0;    // seconds held, summed from each frame's share
};

// Frames of `length` seconds from 0; the events of `frames[i]` are queued before frame i, and
// the press under way is claimed for the user interface in the frames listed in `claimed`.
Seen Play(InputState& in, double length, const std::vector<std::vector<PointerEvent>>& frames,
          const std::vector<int>& claimed = {}) {
    Seen seen;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const PointerEvent& e : frames[i])
            in.Queue(e);
        in.SetFrameSpan(i * length, (i + 1) * length);
        in.BeginFrame();
        for (int c : claimed)
            if (c == static_cast<int>(i))
                in.ClaimPress();
        in.SettleGameView();
        const InputState::View& v = in.GameView();
        seen.marks += v.up ? 'U' : v.cancelled ? 'C' : v.down ? 'D' : v.held ? 'H' : '.';
        seen.held += v.heldFraction * length;
    }
    return seen;
}

TEST(TapToHoldTest, TwoTapsAreOnePressFromTheFirstTapToTheSecond) {
    struct Case {
        const char* name;
        std::vector<std::vector<PointerEvent>> frames;
        std::vector<int> claimed;
        std::string marks;
        double held;  // seconds, at 0.1 s a frame
    };
    const auto D = At(Kind::Down), U = At(Kind::Up), C = At(Kind::Cancel);
    const Case cases[] = {
        {"two quick taps", {{D}, {U}, {}, {}, {D}, {U}, {}}, {}, "DHHHU..", 0.4},
        {"the first tap held on", {{D}, {}, {}, {U}, {}, {D}, {U}}, {}, "DHHHHU.", 0.5},
        {"the second tap held on: its lift is not a press",
         {{D}, {U}, {D}, {}, {}, {U}, {}},
         {},
         "DHU....",
         0.2},
        {"a tap on a button in between", {{D}, {U}, {D}, {U}, {D}, {U}}, {2, 3}, "DHHHU.", 0.4},
        {"a button tapped first begins nothing", {{D}, {U}, {D}, {U}, {D}}, {0, 1}, "..DHU", 0.2},
        {"the system takes the first tap over", {{D}, {}, {C}, {}, {D}, {U}}, {}, "DHC.DH", 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        in.SetTapToHold(true);
        const Seen seen = Play(in, 0.1, c.frames, c.claimed);
        EXPECT_EQ(seen.marks, c.marks);
        EXPECT_NEAR(seen.held, c.held, 1e-9);
    }
}

TEST(TapToHoldTest, TimedTapsHoldFromPressToPressAtAnyFrameRate) {
    for (double frame : {1 / 20.0, 1 / 60.0, 1 / 7.0}) {
        SCOPED_TRACE(frame);
        InputState in;
        in.SetTapToHold(true);
        // Taps at 0.512 and 1.112 s, each lifted 40 ms later; each event is handed over with
        // the frame whose span it falls in.
        const std::vector<PointerEvent> taps = {At(Kind::Down, 0.512), At(Kind::Up, 0.552),
                                                At(Kind::Down, 1.112), At(Kind::Up, 1.152)};
        std::vector<std::vector<PointerEvent>> frames(static_cast<size_t>(2.0 / frame) + 1);
        for (const PointerEvent& e : taps)
            frames[static_cast<size_t>(*e.time / frame)].push_back(e);
        const Seen seen = Play(in, frame, frames);
        EXPECT_NEAR(seen.held, 0.6, 1e-9);
        EXPECT_EQ(std::count(seen.marks.begin(), seen.marks.end(), 'D'), 1) << seen.marks;
        EXPECT_EQ(std::count(seen.marks.begin(), seen.marks.end(), 'U'), 1) << seen.marks;
    }
}

TEST(TapToHoldTest, OffItIsThePointerAndSwitchingItOffDropsTheLatchedPress) {
    const auto D = At(Kind::Down), U = At(Kind::Up);
    InputState hold;
    EXPECT_EQ(Play(hold, 0.1, {{D}, {}, {U}, {}}).marks, "DHU.");

    InputState in;
    in.SetTapToHold(true);
    EXPECT_EQ(Play(in, 0.1, {{D}, {U}, {}}).marks, "DHH");
    in.SetTapToHold(false);  // no finger is down: nothing may stay held, nor strike
    EXPECT_EQ(Play(in, 0.1, {{}, {D}, {U}}).marks, ".DU");
}

}  // namespace
