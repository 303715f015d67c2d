/*
 * Pins the exact text of trace lines, one JSON object each. Event and log lines are compared as
 * whole strings, so key order, spacing and number format all count. Where the text holds awkward
 * bytes, the line is parsed again and only the text it yields is compared.
 */
#include "app/TraceFormat.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

TEST(TraceFormat, EventLinesCarryFrameClocksOwnerNameAndArgs) {
    app::TraceStamp at{12, 0.25, 0.5};
    // Arguments arrive as ready JSON text and go in unquoted: "0.52" becomes the number 0.52,
    // while a string must bring its own quotes.
    EXPECT_EQ(app::TraceEventLine(at, "Hammer", "OnHammerHitForceEvent", {"0.52"}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"Hammer",)"
              R"("name":"OnHammerHitForceEvent","args":[0.52]})");
    EXPECT_EQ(app::TraceEventLine(at, "Level", "OnStart", {}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"Level",)"
              R"("name":"OnStart","args":[]})");
    EXPECT_EQ(app::TraceEventLine(at, "A", "B", {"1", "\"x\"", "true"}),
              R"({"frame":12,"time":0.25,"real":0.5,"kind":"event","owner":"A",)"
              R"("name":"B","args":[1,"x",true]})");
}

TEST(TraceFormat, LogLinesCarryLevelAndExactText) {
    // One third has no finite decimal form, so it shows the cut to nine digits: 0.333333333.
    app::TraceStamp at{3, 0.05, 1.0 / 3};
    EXPECT_EQ(app::TraceLogLine(at, engine::LogLevel::Info, "LevelEnd"),
              R"({"frame":3,"time":0.05,"real":0.333333333,"kind":"log","level":"info",)"
              R"("text":"LevelEnd"})");
    EXPECT_EQ(app::TraceLogLine(at, engine::LogLevel::Error, "bad \"x\"\n\tat C:\\y\x01"),
              R"({"frame":3,"time":0.05,"real":0.333333333,"kind":"log","level":"error",)"
              R"("text":"bad \"x\"\n\tat C:\\y\u0001"})");
}

// A log line may carry any bytes (a path from the command line, a file's name): the line stays
// JSON that reads back to the text, and bytes that are not UTF-8 read back as U+FFFD.
TEST(TraceFormat, EveryLogTextMakesALineThatReadsBack) {
    app::TraceStamp at{1, 0, 0};
    const struct {
        std::string text;
        std::string readBack;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
        {"bell\x07 back\b feed\f ret\r", "bell\x07 back\b feed\f ret\r"},
        {"cut \xc3", "cut \xef\xbf\xbd"},
        {"stray \xff\xfe end", "stray \xef\xbf\xbd\xef\xbf\xbd end"},
    };
    // Each invalid byte gets its own U+FFFD: \xff\xfe reads back as two, the lone lead byte \xc3
    // as one.
    for (const auto& c : cases) {
        const std::string line = app::TraceLogLine(at, engine::LogLevel::Warning, c.text);
        // With exceptions off, bad JSON gives a discarded value, so the assertion below can print
        // the line.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        EXPECT_EQ(parsed["text"], c.readBack) << line;
    }
}

}  // namespace
