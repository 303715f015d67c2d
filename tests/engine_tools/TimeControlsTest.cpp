// The tuning panels' hold on time, against a real engine's fixed steps.
#include "engine/tools/TimeControls.h"

#include <gtest/gtest.h>

#include "ToolTypes.h"
#include "support/World.h"

namespace {

using tools_test::Spring;

class TimeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] { spring = world.Create("Spring")->AddComponent<Spring>(); });
        world.Tick();
    }
    // One frame of the run, through the controls.
    void Frame(float realDelta = 1.0f / 60.0f) {
        // The controls turn real time into the delta the engine gets, so pause, step and scale all
        // act here.
        world.engine.Tick(controls.FrameDelta(realDelta, world.engine.time()));
    }
    testing_support::World world;
    Spring* spring = nullptr;
    engine::tools::TimeControls controls;
};

TEST_F(TimeControlsTest, PausedFramesPassNoTimeAndEachStepPassesExactlyOne) {
    controls.SetPaused(true);
    const double before = world.engine.time().scaledTime;
    const int steps = spring->fixedSteps;
    // If the pause let time through, ten frames would add about 0.17 s and show up in the first
    // check below.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(world.engine.time().scaledTime, before);
    EXPECT_EQ(spring->fixedSteps, steps);

    controls.StepFrame();
    Frame();
    EXPECT_FLOAT_EQ(static_cast<float>(world.engine.time().scaledTime - before), 1.0f / 60.0f);
    // The frame before used up the step, so the total stays at 1/60 s.
    Frame();
    EXPECT_FLOAT_EQ(static_cast<float>(world.engine.time().scaledTime - before), 1.0f / 60.0f);

    // Whatever part of a step has built up, and under the game's own time scale.
    for (float gameScale : {1.0f, 0.3f, 2.5f}) {
        world.engine.time().timeScale = gameScale;
        for (int i = 0; i < 7; ++i) {
            // Read afresh for each step, since the count carries over between rounds and scales; a
            // request must add exactly one, and the frame after it none.
            const int at = spring->fixedSteps;
            controls.StepPhysics();
            Frame();
            EXPECT_EQ(spring->fixedSteps, at + 1) << "scale " << gameScale << ", step " << i;
            Frame();
            EXPECT_EQ(spring->fixedSteps, at + 1);
        }
    }
}

TEST_F(TimeControlsTest, TheScaleSlowsTheGameWithinItsBounds) {
    controls.SetScale(0.5f);
    EXPECT_FLOAT_EQ(controls.FrameDelta(0.02f, world.engine.time()), 0.01f);
    controls.SetScale(100);
    EXPECT_EQ(controls.Scale(), engine::tools::TimeControls::kMaxScale);
    // NaN compares false with both bounds, so a plain clamp could let it through; the scale goes
    // to 1 instead.
    controls.SetScale(std::nanf(""));
    EXPECT_EQ(controls.Scale(), 1);
    // Zero is raised to the minimum, so the scale alone cannot stop time.
    controls.SetScale(0);
    EXPECT_EQ(controls.Scale(), engine::tools::TimeControls::kMinScale);
}

}  // namespace
