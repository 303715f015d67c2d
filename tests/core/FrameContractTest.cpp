// What one engine frame promises game code: how many physics steps a frame of a given length
// runs, how far the clocks move on a long frame, and how queued pointer events become the
// down / held / up states a frame reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {

class StepCounter : public Component {
    ENGINE_COMPONENT(StepCounter)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// With 0.02 s steps and frames clamped to a third of a second, a frame runs one step per
// 0.02 s of (clamped, scaled) time, at most eight; the debt past eight is dropped, not carried.
TEST(FrameSteps, AFrameRunsItsDueStepsUpToEightAndALongFrameIsClamped) {
    struct Case {
        const char* what;
        float frame;
        int steps;
        float delta;  // Time::Delta() that frame
    };
    const Case cases[] = {
        {"one step", 0.02f, 1, 0.02f},
        {"five steps", 0.1f, 5, 0.1f},
        {"exactly eight", 0.16f, 8, 0.16f},
        {"nine due, eight run", 0.18f, 8, 0.18f},
        {"long frame clamped", 1.0f, 8, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.engine.time().fixedDelta = 0.02f;
        w.engine.time().maxDelta = 1.0f / 3.0f;
        w.engine.Types().Register<StepCounter>();
        StepCounter* counter = nullptr;
        w.Build([&] { counter = w.Create("c")->AddComponent<StepCounter>(); });
        const double scaledBefore = Time::Now(), realBefore = Time::RealSinceStartup();
        w.TickWith(c.frame);
        EXPECT_EQ(counter->steps, c.steps);
        EXPECT_FLOAT_EQ(Time::Delta(), c.delta);
        EXPECT_FLOAT_EQ(Time::UnscaledDelta(), c.delta);
        EXPECT_NEAR(Time::Now() - scaledBefore, c.delta, 1e-6);
        EXPECT_NEAR(Time::RealSinceStartup() - realBefore, c.frame, 1e-6)
            << "real time is not clamped";
        // Whatever was dropped, the next ordinary frame runs only its own step.
        counter->steps = 0;
        w.TickWith(0.02f);
        EXPECT_EQ(counter->steps, 1);
    }
}

// Events queued together are spread over frames: a press and its release never land in the
// same frame, so code that polls once a frame always sees the pointer held for a frame.
TEST(FrameInput, APressAndReleaseQueuedTogetherTakeAFrameEach) {
    World w;
    w.Press({100, 200});
    w.Release({100, 200});
    w.Press({300, 400});
    w.Release({300, 400});
    struct State {
        bool down, held, up;
    };
    const State expected[] = {
        {true, true, false},  {false, false, true},  {true, true, false},
        {false, false, true}, {false, false, false},
    };
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        SCOPED_TRACE(frame);
        w.Tick();
        EXPECT_EQ(Input::PointerDown(), expected[frame].down);
        EXPECT_EQ(Input::PointerHeld(), expected[frame].held);
        EXPECT_EQ(Input::PointerUp(), expected[frame].up);
    }
    EXPECT_EQ(w.engine.input().PressPosition(), Vec2(300, 400));
}

}  // namespace
