// A level left running for an hour, untouched or played once by the built-in player and then
// left on its end panel: what the scene holds (objects, heap) must stop growing once the level
// has settled. Walls keep coming for as long as the scene lives, so this holds only when the
// scene's destroying volumes take what the track leaves behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <optional>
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
constexpr double kSettled = 120;  // the autoplayed level has ended well before this
constexpr long kFlatBytes = 1 << 20;

int LiveObjects(engine::Engine& engine) {
    int n = 0;
    for (const auto& o : engine.scene().Objects())
        n += o->IsDestroyed() ? 0 : 1;
    return n;
}

struct Sample {
    double at;
    int objects;
    long heap;
};

std::vector<Sample> RunUnattended(bool autoplay) {
    HeadlessLevel run(5);
    EXPECT_TRUE(run.Load());
    game::AutoPlayer player(9);
    std::vector<Sample> samples;
    double nextSample = kSampleEvery;
    while (run.RunTime() < kRunSeconds) {
        run.Tick(autoplay ? player.Step(run.engine) : std::vector<engine::PointerEvent>{});
        if (run.RunTime() >= nextSample) {
            malloc_trim(0);
            samples.push_back(
                {run.RunTime(), LiveObjects(run.engine), static_cast<long>(mallinfo2().uordblks)});
            nextSample += kSampleEvery;
        }
    }
    if (autoplay) {
        EXPECT_EQ(run.Signals().ended, 1) << "the built-in player's level ended";
    }
    return samples;
}

void ExpectFlat(const std::vector<Sample>& samples) {
    std::vector<Sample> settled;
    for (const Sample& s : samples)
        if (s.at >= kSettled)
            settled.push_back(s);
    ASSERT_GE(settled.size(), 3u);
    auto [fewest, most] =
        std::minmax_element(settled.begin(), settled.end(),
                            [](const Sample& a, const Sample& b) { return a.objects < b.objects; });
    std::printf("objects after %.0f s: %d .. %d; at the end %d, heap %+ld bytes since %.0f s\n",
                kSettled, fewest->objects, most->objects, settled.back().objects,
                settled.back().heap - settled.front().heap, settled.front().at);
    // A wall a second for an hour would add thousands; a few come and go with the chain's end.
    EXPECT_LE(most->objects - fewest->objects, 40);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(settled.back().heap - settled.front().heap, kFlatBytes);
#endif
}

// Reports and settings stay in a folder of the test's own.
class UnattendedHour : public engine::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        _data.emplace("NAILRUSH_DATA_DIR", _dir.c_str());
        _config.emplace("NAILRUSH_CONFIG_DIR", _dir.c_str());
    }
    std::optional<engine::test::ScopedEnv> _data, _config;
};

TEST_F(UnattendedHour, ALevelLeftWaitingForItsFirstTapStaysFlat) {
    ExpectFlat(RunUnattended(false));
}

TEST_F(UnattendedHour, ALevelLeftOnItsEndPanelStaysFlat) {
    ExpectFlat(RunUnattended(true));
}

}  // namespace
