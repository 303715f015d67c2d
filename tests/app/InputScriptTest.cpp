#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace {

using app::InputScript;
using engine::PointerEvent;
using Kind = engine::PointerEvent::Kind;

TEST(InputScript, ParsesActionsCommentsAndTheSeed) {
    const char* text =
        "# seed 42\n"
        "\n"
        "0.5 down 540 960   # press in the middle\n"
        "  0.75 move 600.5 1000\r\n"
        "# a comment line\n"
        "1 up 600.5 1000";
    InputScript script;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(text, script, error)) << error;
    ASSERT_EQ(script.actions.size(), 3u);
    EXPECT_EQ(script.seed, 42u);
    const Kind kinds[] = {Kind::Down, Kind::Move, Kind::Up};
    const double times[] = {0.5, 0.75, 1};
    const engine::Vec2 at[] = {{540, 960}, {600.5f, 1000}, {600.5f, 1000}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(script.actions[i].event.kind, kinds[i]) << i;
        EXPECT_DOUBLE_EQ(script.actions[i].time, times[i]) << i;
        EXPECT_EQ(script.actions[i].event.position, at[i]) << i;
    }
}

// A recording's header goes through the same checks as the command line: a seed that would
// wrap or stop half-way, or a frame delta that is not a number, is refused naming the line.
TEST(InputScript, HeaderLinesAreCheckedAndReadBackExactly) {
    struct Bad {
        const char* text;
        const char* fragment;
    };
    const Bad bad[] = {
        {"# seed -1\n", "line 1: '# seed' wants a whole number"},
        {"# seed 12abc\n", "line 1: '# seed'"},
        {"# seed 18446744073709551616\n", "line 1: '# seed'"},
        {"# seed\n", "line 1: '# seed'"},
        {"# seed 1\n# seed 2\n", "line 2: a second '# seed' line"},
        {"# seed 1\n# frame-dt fast\n", "line 2: '# frame-dt' wants a number of seconds"},
        {"# frame-jitter nan\n", "line 1: '# frame-jitter'"},
        {"# frame-dt 1e999\n", "line 1: '# frame-dt'"},
        // A header key in another case or spelling would be read as a free comment, and the
        // replay would play another game.
        {"# SEED 7\n", "line 1: '# SEED' is no header line; the key is '# seed'"},
        {"#Seed 7\n", "line 1: '# Seed' is no header line; the key is '# seed'"},
        {"# frame_dt 0.02\n", "the key is '# frame-dt'"},
        {"# FRAME-DT 0.02\n", "the key is '# frame-dt'"},
        {"# frameDt 0.02\n", "'# frameDt' is no header line; the key is '# frame-dt'"},
        {"# seed 1\n# Frame_Jitter 0.01\n",
         "line 2: '# Frame_Jitter' is no header line; the key "
         "is '# frame-jitter'"},
    };
    for (const Bad& c : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }

    const float dt = 1.0f / 60, jitter = 0.004f;
    InputScript script;
    std::string error;
    const std::string text = app::FormatScriptHeader(UINT64_MAX, dt, jitter) +
                             "# seeded by hand, a free comment\n0 down 1 1 # seed 5\n";
    ASSERT_TRUE(app::ParseInputScript(text, script, error)) << error;
    EXPECT_EQ(script.seed, UINT64_MAX);
    ASSERT_TRUE(script.frameDt && script.frameJitter);
    EXPECT_EQ(static_cast<float>(*script.frameDt), dt);
    EXPECT_EQ(static_cast<float>(*script.frameJitter), jitter);
    EXPECT_EQ(script.actions.size(), 1u);

    // A run in real time has no fixed delta to write, and no jitter means no jitter line.
    EXPECT_EQ(app::FormatScriptHeader(3, std::nullopt, 0), "# seed 3\n");
}

// Digest lines stand among the actions, as a recording writes them, and are read back exactly;
// a malformed one, or one whose frame does not rise, is refused naming its line.
TEST(InputScript, DigestLinesAreReadAnywhereAndChecked) {
    const app::RecordedDigest written[] = {{60, 0x0123456789abcdefull}, {120, UINT64_MAX}};
    const std::string text = "# seed 1\n" + app::FormatDigestLine(written[0]) + "\n0.5 down 1 1\n" +
                             app::FormatDigestLine(written[1]) +
                             "\n# digests follow, a free comment\n1 up 1 1\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(text, script, error)) << error;
    ASSERT_EQ(script.digests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(script.digests[i].frame, written[i].frame);
        EXPECT_EQ(script.digests[i].digest, written[i].digest);
    }
    EXPECT_EQ(script.actions.size(), 2u);

    const char* bad[][2] = {
        {"0 down 1 1\n# digest 60 0123\n", "line 2: '# digest' wants"},
        {"# digest -60 0123456789abcdef\n", "line 1: '# digest' wants"},
        {"# digest 60 0123456789abcdeg\n", "line 1: '# digest' wants"},
        {"# digest 60 0123456789abcdef 1\n", "line 1: '# digest' wants"},
        {"# digest 60 0123456789abcdef\n# digest 60 0123456789abcdef\n",
         "line 2: '# digest' frames must rise"},
    };
    for (const auto& [input, fragment] : bad) {
        EXPECT_FALSE(app::ParseInputScript(input, script, error)) << input;
        EXPECT_NE(error.find(fragment), std::string::npos) << input << " -> " << error;
    }
}

// A bad line is quoted in the message as text a terminal shows safely, and cut short: the
// file may be anything (a binary, a huge line).
TEST(InputScript, ABadLineIsQuotedSafelyAndCutShort) {
    const std::string huge = "0 down 1 1 " + std::string(10u << 20, '9');
    const std::string binary = std::string("0.5 down \x01\x1b[2J\xff\xfe", 16) + " 2";
    const std::string header = "# seed \x07" + std::string(5000, 'x');
    for (const std::string& text : {huge, binary, header}) {
        InputScript script;
        std::string error;
        ASSERT_FALSE(app::ParseInputScript(text, script, error));
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        for (unsigned char c : error)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in " << error;
    }
    InputScript script;
    std::string error;
    ASSERT_FALSE(app::ParseInputScript(binary, script, error));
    EXPECT_NE(error.find("\\x01\\x1b[2J\\xff\\xfe"), std::string::npos) << error;
    ASSERT_FALSE(app::ParseInputScript(huge, script, error));
    EXPECT_NE(error.find("0 down 1 1 999"), std::string::npos) << error;
    EXPECT_NE(error.find("..."), std::string::npos) << error;
}

TEST(InputScript, ASeedCommentCountsOnlyBeforeTheFirstAction) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript("0 down 1 1\n# seed 7\n", script, error));
    EXPECT_FALSE(script.seed.has_value());
}

TEST(InputScript, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"0 down 1 1\nhello\n", "line 2: expected a time"},
        {"0.1 press 1 1", "line 1: expected down, move or up"},
        {"0.1 down 1", "line 1: expected X Y"},
        {"0.1 up 1 2 3 4", "line 1: unexpected '4' after the milliseconds"},
        {"0.1 up 1 2 1001", "line 1: unexpected '1001' after the coordinates (a timed touch's"},
        {"0.1 up 1 2 -1", "line 1: unexpected '-1'"},
        {"0.1 up 1 2 2.5", "line 1: unexpected '2.5'"},
        {"-1 down 1 2", "line 1: the time must be 0 or more"},
        {"nan down 1 2", "line 1:"},
        {"0 move inf 2", "line 1:"},
        {"#ok\n\n0 down 1 1\n0.2 down x y", "line 4: expected X Y"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
}

// Actions are handed out in the first frame at or after their time, in file order.
TEST(InputScript, PlayerHandsOutEachActionInItsFrame) {
    app::InputScriptPlayer player({{0.0, {Kind::Down, {1, 1}}},
                                   {0.05, {Kind::Move, {2, 2}}},
                                   {0.05, {Kind::Up, {3, 3}}},
                                   {0.1, {Kind::Down, {4, 4}}}});
    EXPECT_EQ(player.Due(0, 0).size(), 1u);
    EXPECT_TRUE(player.Due(1.0 / 60, 0).empty());
    EXPECT_TRUE(player.Due(2.0 / 60, 0).empty());
    auto due = player.Due(3.0 / 60, 0);  // 0.05 exactly, as a sum of frame times
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, Kind::Move);
    EXPECT_EQ(due[1].kind, Kind::Up);
    EXPECT_FALSE(player.Finished());
    EXPECT_EQ(player.Due(10, 0).size(), 1u);
    EXPECT_TRUE(player.Finished());
}

// A recorded run replays in the same frames: written times never land after the frame they were
// recorded in.
TEST(InputScript, RecordedLinesReplayInTheFrameTheyWereRecordedIn) {
    std::string text;
    std::vector<double> frameTimes;
    double t = 0;
    for (int frame = 0; frame < 500; ++frame, t += 1.0f / 60) {
        frameTimes.push_back(t);
        if (frame % 7 == 3)
            text += app::FormatInputLine({t, {Kind::Move, {frame * 1.25f, 960.125f}}}) + "\n";
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(text, script, error)) << error;
    app::InputScriptPlayer player(script.actions);
    for (size_t frame = 0; frame < frameTimes.size(); ++frame) {
        auto due = player.Due(frameTimes[frame], 0);
        if (frame % 7 == 3) {
            ASSERT_EQ(due.size(), 1u) << frame;
            EXPECT_EQ(due[0].position, engine::Vec2(frame * 1.25f, 960.125f));
        } else {
            ASSERT_TRUE(due.empty()) << frame;
        }
    }
}

// A real-time recording's frame deltas and timed touches read back exactly: each delta as the
// float the run stepped by, each touch at the time the run gave it, from the end of the frame
// that takes it. Malformed delta lines are refused naming their line.
TEST(InputScript, FrameDeltasAndTimedTouchesReadBackExactly) {
    const float deltas[] = {1.0f / 60, 0.0171234567f, 0.25f, 0.0f, 3.1e-5f};
    std::string text = "# seed 9\n";
    for (float d : deltas)
        text += app::FormatDeltaLine(d) + "\n";
    text += app::FormatInputLine({0.5, {Kind::Down, {10, 20}}, 17}) + "\n";
    text += "# dt 0.02\n0.75 up 10 20 0\n0.8 move 10 20\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(text, script, error)) << error;
    ASSERT_EQ(script.frameDeltas.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(script.frameDeltas[i], deltas[i]) << i;
    EXPECT_EQ(script.frameDeltas[5], 0.02f);
    EXPECT_FALSE(script.frameDt) << "deltas are no fixed frame delta";
    ASSERT_EQ(script.actions.size(), 3u);
    EXPECT_EQ(script.actions[0].msBeforeFrameEnd, 17);
    EXPECT_EQ(script.actions[1].msBeforeFrameEnd, 0);
    EXPECT_FALSE(script.actions[2].msBeforeFrameEnd);

    // Handed out with their times on the frame's clock: the same doubles the run computed.
    app::InputScriptPlayer player(script.actions);
    const double end = 0.5 + double(1.0f / 60);
    const auto pressed = player.Due(0.5, end);
    ASSERT_EQ(pressed.size(), 1u);
    ASSERT_TRUE(pressed[0].time);
    EXPECT_EQ(*pressed[0].time, end - 17 / 1000.0);
    const auto later = player.Due(0.8, 0.81);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].time, std::optional<double>(0.81));
    EXPECT_FALSE(later[1].time) << "an untimed line stays untimed";

    const char* bad[][2] = {
        {"# dt\n", "line 1: '# dt' wants the frame's seconds, 0 or more, got ''"},
        {"0 down 1 1\n# dt -0.01\n", "line 2: '# dt' wants"},
        {"# dt fast\n", "line 1: '# dt' wants"},
        {"# dt 1e39\n", "line 1: '# dt' wants"},
        {"# dt 0.016 0.017\n", "line 1: '# dt' wants"},
    };
    for (const auto& [input, fragment] : bad) {
        EXPECT_FALSE(app::ParseInputScript(input, script, error)) << input;
        EXPECT_NE(error.find(fragment), std::string::npos) << input << " -> " << error;
    }
}

}  // namespace
