// A run paused by its host (a hidden page, a lost drawing context, a phone held sideways): no game
// time passes and no input counts while paused, the press held when it began ends without a blow,
// and each start and end of a pause is a line of the trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestFiles.h"

namespace {

using engine::test::ReadText;
using engine::test::WriteText;
using Reason = app::App::PauseReason;

class AppPause : public engine::test::TempDirTest {
protected:
    std::vector<nlohmann::json> Trace() {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadText(_dir / "trace.jsonl"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AppPause, NoTimeNoInputAndNoBlowWhilePaused) {
    engine::test::ScopedEnv config("NAILRUSH_CONFIG_DIR", (_dir / "config").c_str());
    engine::test::ScopedEnv data("NAILRUSH_DATA_DIR", (_dir / "data").c_str());
    // A tap starts the level; the press at 1.5 s is held when the pause comes, and its release
    // falls after the pause.
    WriteText(_dir / "input.txt",
              "0.5 down 540 620\n0.55 up 540 620\n1.5 down 540 620\n2.1 up 540 620\n");
    app::AppOptions options;
    options.mode = app::RunMode::Headless;
    options.assets = NAILRUSH_ASSETS;
    options.input = (_dir / "input.txt").string();
    options.trace = (_dir / "trace.jsonl").string();
    options.seconds = 3;
    app::App run(options);
    ASSERT_TRUE(run.Start());
    for (int frame = 0; frame < 108; ++frame)  // 1.8 s: the second press is held
        ASSERT_TRUE(run.Step());
    run.Pause(Reason::Hidden);
    run.Pause(Reason::GraphicsLost);
    run.Pause(Reason::Hidden);  // already paused for that: no second line
    run.Pause(Reason::Sideways);
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(run.Step());
    run.Resume(Reason::Hidden);
    run.Resume(Reason::Sideways);
    EXPECT_TRUE(run.Paused());  // the context is still lost
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(run.Step());
    run.Resume(Reason::GraphicsLost);
    EXPECT_FALSE(run.Paused());
    while (run.Step()) {
    }
    EXPECT_EQ(run.Finish(), 0);

    std::vector<nlohmann::json> trace = Trace();
    std::vector<size_t> said;
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i]["kind"] == "log" &&
            std::string(trace[i]["text"]).find("pause") != std::string::npos)
            said.push_back(i);
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i]["kind"] == "log" && trace[i]["text"] == "resumed")
            said.push_back(i);
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(trace[said[0]]["text"], "paused: the page is hidden");
    EXPECT_EQ(trace[said[1]]["text"], "paused: the drawing context is lost");
    EXPECT_EQ(trace[said[2]]["text"], "paused: the screen is sideways");
    const size_t resumed = said[3];
    EXPECT_LT(said[2], resumed);
    // No game time while paused, and the first frame after it is an ordinary one.
    EXPECT_EQ(trace[said[0]]["time"], trace[resumed]["time"]);
    EXPECT_EQ(trace[said[0]]["frame"], trace[resumed]["frame"]);
    const nlohmann::json* next = nullptr;
    for (size_t i = resumed + 1; i < trace.size() && !next; ++i)
        next = &trace[i];
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["frame"], trace[resumed]["frame"].get<int>() + 1);
    EXPECT_NEAR((*next)["time"].get<double>() - trace[resumed]["time"].get<double>(), 1 / 60.0,
                1e-6);
    // The held press was cancelled; its release after the pause strikes nothing.
    int cancels = 0, laterBlows = 0;
    for (size_t i = resumed; i < trace.size(); ++i) {
        cancels += trace[i]["name"] == "OnHammerChargeCancelledEvent";
        laterBlows += trace[i]["name"] == "OnHammerHitForceEvent";
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(laterBlows, 0);
}

}  // namespace
