// A real-time recording in the balance report: its frames step by the deltas it carries, not
// at the report's rate, so the level plays as the recorded run did; once they run out the
// report's rate goes on.
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/HumanHands.h"
#include "game/autoplay/LevelRun.h"

namespace {

// A delta no rate of whole frames a second shares with 1/60 s.
constexpr float kOdd = 0.0213f;

game::RunSettings Hands(float frame) {
    game::RunSettings s;
    s.assets = NAILRUSH_ASSETS;
    s.seed = 3;
    s.frame = frame;
    s.script = game::HumanHands(game::HandsKind{}, s.seed).Script(s.maxSeconds);
    return s;
}

TEST(RecordedDeltas, AScriptPlaysByTheFramesDeltasItCarries) {
    const game::LevelStats atOdd = game::PlayLevel(Hands(kOdd));
    game::RunSettings carried = Hands(1 / 60.0f);
    // The first 600 frames carried, the rest at the same delta, the report's own.
    carried.frame = kOdd;
    carried.frameDeltas.assign(600, kOdd);
    const game::LevelStats byDeltas = game::PlayLevel(carried);
    carried.frameDeltas.assign(20000, kOdd);
    carried.frame = 1 / 60.0f;
    const game::LevelStats allCarried = game::PlayLevel(carried);
    const game::LevelStats at60 = game::PlayLevel(Hands(1 / 60.0f));

    ASSERT_GT(atOdd.strikes, 5) << "the hands played";
    ASSERT_TRUE(atOdd.length != at60.length || atOdd.score != at60.score)
        << "the rates play apart, or the test shows nothing";
    for (const game::LevelStats* s : {&byDeltas, &allCarried}) {
        EXPECT_EQ(s->outcome, atOdd.outcome);
        EXPECT_EQ(s->score, atOdd.score);
        EXPECT_EQ(s->good, atOdd.good);
        EXPECT_EQ(s->strikes, atOdd.strikes);
        EXPECT_EQ(s->length, atOdd.length);
        EXPECT_EQ(s->blocks, atOdd.blocks);
    }
}

}  // namespace
