// The track a seed lays out is the same at every frame rate: the targets the spawner brings and
// the blocks (with their pieces) come in the same order at 30, 60 and 120 frames a second and
// with uneven frames, whether the built-in player or scripted hands strike, however the strikes
// land.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "game/targets/Block.h"
#include "game/targets/HammerTargetSpawner.h"
#include "level_e2e/ShippedScene.h"
#include "level_e2e/TrackRecord.h"

namespace {

using track_record::Hands;
using track_record::Rate;
using track_record::Track;

const Rate kRates[] = {
    {"30fps", 1 / 30.0f, 0},
    {"60fps", 1 / 60.0f, 0},
    {"120fps", 1 / 120.0f, 0},
    {"60fps_jitter", 1 / 60.0f, 0.008f},
};

struct Case {
    Hands hands;
    uint64_t seed;
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    return std::string(track_record::HandsName(info.param.hands)) + "_seed" +
           std::to_string(info.param.seed);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(testing::TestParamInfo<Case>(c, 0));
}

class SameTrack : public testing::TestWithParam<Case> {};

TEST_P(SameTrack, AtEveryFrameRate) {
    const Case c = GetParam();
    std::vector<Track> tracks;
    for (const Rate& rate : kRates)
        tracks.push_back(track_record::PlayPartOne(c.seed, rate, c.hands));
    const Track& reference = tracks[1];
    // A level of 25 s brings a dozen blocks and more targets: enough to tell tracks apart.
    ASSERT_GE(reference.blocks.size(), 8u);
    ASSERT_GE(reference.targets.size(), 8u);
    for (size_t r = 0; r < tracks.size(); ++r) {
        const Track& t = tracks[r];
        // Part one ends on a frame, so the last block or target may come or not.
        EXPECT_TRUE(track_record::OneLeadsTheOther(t.blocks, reference.blocks, 1))
            << kRates[r].name << " blocks\n"
            << track_record::Diff(t.blocks, reference.blocks);
        EXPECT_TRUE(track_record::OneLeadsTheOther(t.targets, reference.targets, 1))
            << kRates[r].name << " targets\n"
            << track_record::Diff(t.targets, reference.targets);
    }
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (Hands hands : {Hands::BuiltIn, Hands::Steady})
        for (uint64_t seed : {1, 7, 19, 42, 2024})
            cases.push_back({hands, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SameTrack, testing::ValuesIn(Cases()), Name);

}  // namespace
