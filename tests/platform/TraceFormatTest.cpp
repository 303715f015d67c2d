/*
 * Pins the exact JSON text of event and log trace lines by comparing whole strings, so a change in
 * key order, spacing or number format fails here.
 */
#include "engine/platform/TraceFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TraceFormat, EventLinesCarryFrameClocksOwnerNameAndArgs) {
    engine::TraceStamp at{12, 0.25, 0.5};
    EXPECT_EQ(engine::TraceEventLine(at, "Hammer", "OnHammerHitForceEvent", {"0.52"}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"Hammer",)"
              R"("name":"OnHammerHitForceEvent","args":[0.52]})");
    EXPECT_EQ(engine::TraceEventLine(at, "Level", "OnStart", {}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"Level",)"
              R"("name":"OnStart","args":[]})");
    // Args arrive as ready-made JSON: the caller quotes x itself, while 1 and true go in bare.
    EXPECT_EQ(engine::TraceEventLine(at, "A", "B", {"1", "\"x\"", "true"}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"A",)"
              R"("name":"B","args":[1,"x",true]})");
}

TEST(TraceFormat, LogLinesCarryLevelAndExactText) {
    // A third has no finite decimal form, so it pins the rounding to nine digits.
    engine::TraceStamp at{3, 0.05, 1.0 / 3};
    EXPECT_EQ(engine::TraceLogLine(at, engine::LogLevel::Info, "LevelEnd"),
              R"({"frame":3,"time":0.05,"real":0.333333333,"kind":"log","level":"info",)"
              R"("text":"LevelEnd"})");
    EXPECT_EQ(engine::TraceLogLine(at, engine::LogLevel::Error, "bad \"x\"\n\tat C:\\y\x01"),
              R"({"frame":3,"time":0.05,"real":0.333333333,"kind":"log","level":"error",)"
              R"("text":"bad \"x\"\n\tat C:\\y\u0001"})");
}

}  // namespace
