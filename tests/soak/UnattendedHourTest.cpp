// A level left running for an hour in each phase a player may walk away from: waiting for its
// first tap, in part two after part one was played, on the end panel and on the lose panel.
// What a frame has to go through (scene objects, physics bodies, waiting routines) and the heap
// must stop growing once the level has settled. Walls keep coming for as long as the scene
// lives, so this holds only when the scene's destroying volumes take what the track leaves.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "soak/HeadlessLevel.h"
#include "support/TestFiles.h"

using headless_level::HeadlessLevel;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double kRunSeconds = 600;  // ten times slower: a sixth of the hour
#else
constexpr double kRunSeconds = 3600;
#endif
constexpr double kSampleEvery = 60;
constexpr double kSettled = 120;  // every played level has ended or stopped before this
// Once nobody plays, long frames: the hour stays quick and the physics still steps as often.
constexpr float kIdleFrameDt = 0.05f;
constexpr long kFlatBytes = 1 << 20;
// A wall a second for an hour would add thousands; a few come and go with the chain's end.
constexpr int kFlatObjects = 40;
constexpr int kFlatBodies = 10;
constexpr int kFlatRoutines = 4;

struct Sample {
    double at;
    int objects;
    int bodies;
    int routines;
    long heap;
};

int LiveObjects(engine::Engine& engine) {
    int n = 0;
    for (const auto& o : engine.scene().Objects())
        n += o->IsDestroyed() ? 0 : 1;
    return n;
}

Sample Measure(HeadlessLevel& run) {
    malloc_trim(0);
    return {run.RunTime(), LiveObjects(run.engine), static_cast<int>(run.Physics().ObjectCount()),
            static_cast<int>(run.engine.routines().Count()),
            static_cast<long>(mallinfo2().uordblks)};
}

struct Case {
    const char* name;
    bool play;          // the built-in player plays ...
    double playFor;     // ... for this many seconds of run time (then the finger lifts)
    float fixedCharge;  // < 0: a player who charges each blow; otherwise held this long
    int ended, lost;    // how the level must have finished
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(testing::TestParamInfo<Case>(c, 0));
}

// Reports and settings stay in a folder of the test's own.
class UnattendedHour : public engine::test::TempDirTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        _data.emplace("NAILRUSH_DATA_DIR", _dir.c_str());
        _config.emplace("NAILRUSH_CONFIG_DIR", _dir.c_str());
    }
    std::optional<engine::test::ScopedEnv> _data, _config;
};

TEST_P(UnattendedHour, WhatAFrameGoesThroughAndTheHeapStayFlat) {
    const Case c = GetParam();
    HeadlessLevel run(5);
    ASSERT_TRUE(run.Load());
    game::AutoPlayer::Style style;
    style.fixedCharge = c.fixedCharge;
    game::AutoPlayer player(9, style);
    std::vector<Sample> samples;
    double nextSample = kSampleEvery;
    bool lifted = false;
    while (run.RunTime() < kRunSeconds) {
        const bool playing = c.play && run.RunTime() < c.playFor;
        std::vector<engine::PointerEvent> events;
        if (playing) {
            events = player.Step(run.engine);
        } else if (c.play && !lifted) {
            engine::PointerEvent up;
            up.kind = engine::PointerEvent::Kind::Up;
            events.push_back(up);
            lifted = true;
        }
        if (!playing && run.RunTime() >= kSettled)
            run.frameDt = kIdleFrameDt;
        run.Tick(events);
        if (run.RunTime() >= nextSample) {
            samples.push_back(Measure(run));
            nextSample += kSampleEvery;
        }
    }
    EXPECT_EQ(run.Signals().ended, c.ended);
    EXPECT_EQ(run.Signals().lost, c.lost);

    std::vector<Sample> settled;
    for (const Sample& s : samples)
        if (s.at >= kSettled)
            settled.push_back(s);
    ASSERT_GE(settled.size(), 3u);
    const auto spread = [&](int Sample::*field) {
        auto [low, high] = std::minmax_element(
            settled.begin(), settled.end(),
            [&](const Sample& a, const Sample& b) { return a.*field < b.*field; });
        return (*high).*field - (*low).*field;
    };
    const Sample& first = settled.front();
    const Sample& last = settled.back();
    std::printf(
        "%s: at %.0f s %d objects, %d bodies, %d routines; at %.0f s %d, %d, %d; heap "
        "%+ld bytes\n",
        c.name, first.at, first.objects, first.bodies, first.routines, last.at, last.objects,
        last.bodies, last.routines, last.heap - first.heap);
    EXPECT_LE(spread(&Sample::objects), kFlatObjects);
    EXPECT_LE(spread(&Sample::bodies), kFlatBodies);
    EXPECT_LE(spread(&Sample::routines), kFlatRoutines);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(last.heap - first.heap, kFlatBytes);
#endif
}

// Part one ends about 27 s into the run (a first tap at 1.5 s, 25 s of play).
INSTANTIATE_TEST_SUITE_P(Phases, UnattendedHour,
                         testing::Values(Case{"WaitingForTheFirstTap", false, 0, -1, 0, 0},
                                         Case{"InPartTwo", true, 30, -1, 0, 0},
                                         Case{"OnTheEndPanel", true, kRunSeconds, -1, 1, 0},
                                         Case{"OnTheLosePanel", true, kRunSeconds, 0, 0, 1}),
                         Name);

}  // namespace
