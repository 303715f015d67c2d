/*
 * Checks that a live trace writer collects raised signals and log messages in the order they
 * happen, stamped with the engine's clocks, and stops being the active trace when destroyed.
 */
#include "app/TraceWriter.h"

#include <gtest/gtest.h>

#include "game/core/Signal.h"
#include "support/World.h"

namespace {

TEST(TraceWriter, WritesRaisedEventsAndLogLinesStampedWithTheFrame) {
    testing_support::World w(0.25f);
    w.engine.time().timeScale = 0.5f;  // scaled and real time part
    // Three ticks of 0.25 make 0.75 real seconds, halved by the time scale to 0.375.
    w.Tick(3);
    game::Signal<float, bool> hit{"Hammer", "OnHammerHitForceEvent"};
    game::Signal<int> untraced;  // no owner: not part of the trace
    {
        app::TraceWriter trace(w.engine, nullptr);
        hit.Raise(0.5f, true);
        untraced.Raise(1);
        engine::Log::Info("LevelEnd");
        // Stops here on a wrong count, since the lines below index both entries.
        ASSERT_EQ(trace.Lines().size(), 2u);
        EXPECT_EQ(trace.Lines()[0],
                  R"({"frame":3,"time":0.375,"real":0.75,"kind":"event",)"
                  R"("owner":"Hammer","name":"OnHammerHitForceEvent","args":[0.5,true]})");
        EXPECT_EQ(trace.Lines()[1], R"({"frame":3,"time":0.375,"real":0.75,"kind":"log",)"
                                    R"("level":"info","text":"LevelEnd"})");
    }
    EXPECT_EQ(game::EventTrace::Active(), nullptr) << "a finished trace is no longer active";
}

}  // namespace
