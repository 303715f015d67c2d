// The player's two switches change what is heard and felt, never the game: a whole level played
// by the built-in player raises the same events, frame for frame, with sound and vibration on
// or off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/TraceWriter.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"
#include "support/TestFiles.h"

namespace {

struct Switches {
    bool sound;
    bool vibration;
};

// The event lines of the trace of one level, as `nailrush --trace` writes them.
std::vector<std::string> PlayLevel(uint64_t seed, Switches switches) {
    game::LevelProgress::SetCoins(0);
    headless_level::HeadlessLevel run(seed);
    app::TraceWriter trace(run.engine, nullptr);
    EXPECT_TRUE(run.Load());
    game::GameSettings* settings = game::GameSettings::main.Get();
    EXPECT_NE(settings, nullptr);
    if (settings) {
        settings->SetSFX(switches.sound);
        settings->SetVibration(switches.vibration);
    }
    game::AutoPlayer player(seed);
    while (run.RunTime() < 150 && run.Signals().ended + run.Signals().lost == 0)
        run.Tick(player.Step(run.engine));
    if (settings) {
        settings->SetSFX(true);
        settings->SetVibration(true);
    }
    std::vector<std::string> events;
    for (const std::string& line : trace.Lines())
        if (line.find(R"("kind":"event")") != std::string::npos)
            events.push_back(line);
    return events;
}

// The switches are stored: into a folder of the test's own.
class SwitchesTest : public engine::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
    }
};

TEST_F(SwitchesTest, SoundAndVibrationLeaveEveryEventWhereItWas) {
    const Switches offs[] = {{false, true}, {true, false}, {false, false}};
    for (uint64_t seed : {3, 7, 11}) {
        const std::vector<std::string> reference = PlayLevel(seed, {true, true});
        ASSERT_GT(reference.size(), 200u) << "seed " << seed << ": a whole level was played";
        for (const Switches& s : offs) {
            const std::vector<std::string> other = PlayLevel(seed, s);
            const size_t common = std::min(other.size(), reference.size());
            size_t i = 0;
            while (i < common && other[i] == reference[i])
                ++i;
            EXPECT_EQ(i, reference.size())
                << "seed " << seed << ", sound " << s.sound << ", vibration " << s.vibration
                << ": first difference at event " << i << ":\n  "
                << (i < reference.size() ? reference[i] : "(none)") << "\n  "
                << (i < other.size() ? other[i] : "(none)");
            EXPECT_EQ(other.size(), reference.size());
        }
    }
}

}  // namespace
