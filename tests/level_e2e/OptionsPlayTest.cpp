// The player's options change how the finger is read and what is drawn, never the game: two
// taps play exactly as a hold of the same length, and a whole level played with reduced motion
// raises the same events, frame for frame, with a still camera and fewer particles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/TraceWriter.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelRun.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/PlayerOptions.h"
#include "game/level/SettingsMenu.h"
#include "soak/HeadlessLevel.h"
#include "support/TestFiles.h"

namespace {

using engine::PointerEvent;
using Kind = PointerEvent::Kind;

// The event lines and the log lines of a trace, as `nailrush --trace` writes them.
std::vector<std::string> EventLines(const app::TraceWriter& trace) {
    std::vector<std::string> events;
    for (const std::string& line : trace.Lines())
        if (line.find(R"("kind":"event")") != std::string::npos ||
            line.find(R"("kind":"log")") != std::string::npos)
            events.push_back(line);
    return events;
}

// Where two event lists part, said in full for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "";
    return "event " + std::to_string(i) + ":\n  " + (i < a.size() ? a[i] : "(none)") + "\n  " +
           (i < b.size() ? b[i] : "(none)");
}

class OptionsPlayTest : public engine::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
        game::GameSettings::ForgetForRelaunch();
    }
    void TearDown() override {
        game::GameSettings::ForgetForRelaunch();
        TempDirTest::TearDown();
    }
};

// Strikes of the given holds (frames), each begun 60 frames after the last began, as a held
// finger or as two taps; the events of the first seconds of the level.
std::vector<std::string> Strikes(bool taps, const std::vector<int>& holds) {
    game::LevelProgress::SetCoins(0);
    headless_level::HeadlessLevel run(3);
    app::TraceWriter trace(run.engine, nullptr);
    EXPECT_TRUE(run.Load());
    game::PlayerOptions::SetTapToCharge(taps);
    game::SettingsMenu::main->ApplyOptions();
    const engine::Vec2 at{540, 700};
    for (int hold : holds) {
        run.Tick({{Kind::Down, at}});
        for (int f = 1; f < hold; ++f)
            run.Tick(taps && f == 1 ? std::vector<PointerEvent>{{Kind::Up, at}}
                                    : std::vector<PointerEvent>{});
        run.Tick(taps ? std::vector<PointerEvent>{{Kind::Down, at}, {Kind::Up, at}}
                      : std::vector<PointerEvent>{{Kind::Up, at}});
        for (int f = hold + 1; f < 60; ++f)
            run.Tick();
    }
    game::PlayerOptions::SetTapToCharge(false);
    return EventLines(trace);
}

TEST_F(OptionsPlayTest, TwoTapsStrikeAsAHoldOfTheSameLength) {
    // The first tap starts the level; then short, middling and full charges, and one past full.
    const std::vector<int> holds = {2, 12, 30, 45, 49, 20, 33};
    const std::vector<std::string> held = Strikes(false, holds);
    const std::vector<std::string> tapped = Strikes(true, holds);
    ASSERT_GT(held.size(), 100u);
    EXPECT_EQ(FirstDifference(held, tapped), "");
}

TEST_F(OptionsPlayTest, TheBuiltInPlayerPlaysWithTwoTaps) {
    for (uint64_t seed : {3, 8}) {
        SCOPED_TRACE(seed);
        game::RunSettings held;
        held.assets = NAILRUSH_ASSETS;
        held.seed = seed;
        game::RunSettings tapped = held;
        tapped.style.tapToCharge = true;
        const game::LevelStats a = game::PlayLevel(held);
        const game::LevelStats b = game::PlayLevel(tapped);
        EXPECT_EQ(b.outcome, game::LevelStats::Outcome::Ended);
        EXPECT_GT(b.goodReleases, 0);
        // The taps reach the pointer a frame apart at least: as many good blows within a few.
        EXPECT_NEAR(b.goodReleases, a.goodReleases, 3);
        EXPECT_EQ(b.doubleVerdicts, 0);
    }
}

struct MotionRun {
    std::vector<std::string> events;
    int mostParticles = 0;     // alive at once
    bool cameraMoved = false;  // the camera's own offset left where it began in part one
};

struct Looks {
    bool reducedMotion = false;
    const char* language = "en";
    bool largeText = false;
};

MotionRun PlayLevel(uint64_t seed, Looks looks) {
    game::LevelProgress::SetCoins(0);
    game::PlayerOptions::SetReducedMotion(looks.reducedMotion);
    game::PlayerOptions::SetLanguage(looks.language);
    game::PlayerOptions::SetLargeText(looks.largeText);
    headless_level::HeadlessLevel run(seed);
    app::TraceWriter trace(run.engine, nullptr);
    EXPECT_TRUE(run.Load());
    game::AutoPlayer player(seed);
    MotionRun out;
    engine::Camera* camera = run.engine.scene().FindFirstOfType<engine::Camera>();
    const engine::Vec3 rest = camera->transform().LocalPosition();
    while (run.RunTime() < 150 && run.Signals().ended + run.Signals().lost == 0) {
        run.Tick(player.Step(run.engine));
        int alive = 0;
        for (engine::ParticleSystem* p : run.engine.scene().FindAllOfType<engine::ParticleSystem>())
            alive += static_cast<int>(p->Particles().size());
        out.mostParticles = std::max(out.mostParticles, alive);
        // Part one's camera stands still but for the shakes (later it follows and closes in).
        game::LevelManager* level = game::LevelManager::main.Get();
        if (engine::Camera* c = run.engine.scene().FindFirstOfType<engine::Camera>())
            if (level && level->IsLevelPlaying())
                out.cameraMoved = out.cameraMoved || !(c->transform().LocalPosition() == rest);
    }
    game::PlayerOptions::SetReducedMotion(false);
    game::PlayerOptions::SetLanguage("");
    game::PlayerOptions::SetLargeText(false);
    out.events = EventLines(trace);
    return out;
}

TEST_F(OptionsPlayTest, ReducedMotionLeavesEveryEventWhereItWas) {
    for (uint64_t seed : {3, 7}) {
        SCOPED_TRACE(seed);
        const MotionRun full = PlayLevel(seed, {});
        const MotionRun reduced = PlayLevel(seed, {.reducedMotion = true});
        ASSERT_GT(full.events.size(), 200u) << "a whole level was played";
        EXPECT_EQ(FirstDifference(full.events, reduced.events), "");
        EXPECT_TRUE(full.cameraMoved) << "the level shook nothing: the check below says nothing";
        EXPECT_FALSE(reduced.cameraMoved);
        EXPECT_GT(reduced.mostParticles, 0);
        EXPECT_LE(reduced.mostParticles, full.mostParticles / 2);
    }
}

// The words are the player's, the log lines the game's: another language or larger text
// changes neither an event nor a log line ("LevelEnd", "Third State Started", the coin total).
TEST_F(OptionsPlayTest, LanguagesAndLargeTextLeaveEveryEventAndLogLine) {
    const MotionRun english = PlayLevel(5, {});
    ASSERT_GT(english.events.size(), 200u);
    for (Looks looks : {Looks{.language = "de"}, Looks{.language = "pt-BR", .largeText = true}}) {
        SCOPED_TRACE(looks.language);
        EXPECT_EQ(FirstDifference(english.events, PlayLevel(5, looks).events), "");
    }
}

}  // namespace
