// The routine contract: first step at start, waits resume in the right frame, stop means no
// further step, time scale 0 freezes scaled waits only, routines end with their owner.
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {
class Host : public Component {
    ENGINE_COMPONENT(Host)
};

// Logs the frame before each wait and once after the last, so count waits give count + 1 entries,
// and a shorter list shows that a wait never ended. The routine holds only the pointer, so the
// vector has to outlive its last step.
Routine Steps(std::vector<int64_t>* frames, Wait wait, int count) {
    for (int i = 0; i < count; ++i) {
        frames->push_back(Time::FrameCount());
        co_await wait;
    }
    frames->push_back(Time::FrameCount());
}

struct RoutineTest : ::testing::Test {
    World w{0.25f};
    Host* host = nullptr;
    RoutineTest() {
        w.Build([&] { host = w.Create("host")->AddComponent<Host>(); });
        // Brings the frame count to 1 before a test body runs, which is why the expected lists
        // start with 1.
        w.Tick();  // frame 1
    }
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    std::vector<int64_t> frames;
    RoutineHandle h = host->StartRoutine(Steps(&frames, Wait::NextFrame(), 2));
    EXPECT_EQ(frames, (std::vector<int64_t>{1}));
    EXPECT_FALSE(h.Empty());
    w.Tick(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitsResumeInTheFirstFrameTheyAreOver) {
    struct Case {
        Wait wait;
        float scale;
        std::vector<int64_t> expected;  // frames of the two steps
    };
    // Each frame adds 0.25 s and the wait begins in frame 1: 0.5 s is reached two frames later, in
    // frame 3, while 0.6 s is still short at 0.5 and ends at 0.75, in frame 4. A wait that counts
    // as over still resumes in the next frame, not inside StartRoutine.
    std::vector<Case> cases = {
        {Wait::Seconds(0.5f), 1, {1, 3}},
        {Wait::Seconds(0.6f), 1, {1, 4}},
        {Wait::Seconds(0.5f), 0, {1}},  // frozen by time scale 0
        {Wait::RealSeconds(0.5f), 0, {1, 3}},
        {Wait::Seconds(-1), 1, {1, 2}},  // bad waits count as over
        {Wait::Seconds(std::nanf("")), 1, {1, 2}},
    };
    for (auto& c : cases) {
        World world{0.25f};
        Host* h = nullptr;
        world.Build([&] { h = world.Create("h")->AddComponent<Host>(); });
        world.Tick();
        world.engine.time().timeScale = c.scale;
        std::vector<int64_t> frames;
        h->StartRoutine(Steps(&frames, c.wait, 1));
        // Reaches frame 5, past the latest expected step, so a missing second entry means a frozen
        // wait and not a run cut short.
        world.Tick(4);
        EXPECT_EQ(frames, c.expected) << "wait " << c.wait.seconds << " scale " << c.scale;
    }
}

TEST_F(RoutineTest, StoppedRoutineNeverStepsAgain) {
    std::vector<int64_t> frames;
    RoutineHandle h = host->StartRoutine(Steps(&frames, Wait::NextFrame(), 5));
    w.Tick();
    host->StopRoutine(h);
    EXPECT_TRUE(h.Empty());
    host->StopRoutine(h);  // stopping an empty handle does nothing
    w.Tick(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    std::vector<int64_t> frames;
    host->StartRoutine(Steps(&frames, Wait::NextFrame(), 5));
    w.scene().Destroy(&host->gameObject());
    w.Tick(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1}));
    EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsOwner) {
    int steps = 0;
    // The pointers are parameters because a coroutine keeps its parameters in its own frame,
    // whereas captures stay in the lambda object.
    auto body = [](Host* h, int* n) -> Routine {
        ++*n;
        co_await Wait::NextFrame();
        ++*n;
        // The running step goes on to its next co_await after this; the third increment is never
        // reached, so the count stays at 2.
        h->scene().Destroy(&h->gameObject());
        co_await Wait::NextFrame();
        ++*n;
    };
    host->StartRoutine(body(host, &steps));
    w.Tick(3);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>* o) -> Routine {
        o->push_back("inner start");
        co_await Wait::NextFrame();
        o->push_back("inner end");
    };
    auto outer = [inner](std::vector<std::string>* o) -> Routine {
        o->push_back("outer start");
        co_await inner(o);
        o->push_back("outer end");
    };
    host->StartRoutine(outer(&order));
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start"}));
    w.Tick();
    EXPECT_EQ(order,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, ErrorInAStepIsLoggedAndEndsTheRoutine) {
    LogCapture capture;
    auto body = []() -> Routine {
        co_await Wait::NextFrame();
        // Thrown after a wait, so the error comes up inside Tick and not in the StartRoutine call.
        throw std::runtime_error("bad step");
    };
    host->StartRoutine(body());
    w.Tick(2);
    EXPECT_TRUE(capture.Contains("routine on Host of 'host': bad step"));
    EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, DetachedTaskResumesFromTheMainQueue) {
    int resumed = 0;
    auto task = [](int* n) -> DetachedTask {
        co_await YieldToMainThread{};
        ++*n;
    };
    // No component starts or owns this task; the increment after the yield is left for Tick, so
    // the count is still 0 when the call returns.
    task(&resumed);
    EXPECT_EQ(resumed, 0);
    w.Tick();
    EXPECT_EQ(resumed, 1);
}
