// The shipped level played to its end panel by the built-in player at the frame rates players
// run, steady and with uneven frames, over many seeds: every level ends, and no swing that
// struck something is also reported as a miss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/EventTrace.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelProgress.h"

namespace {

// Follows each swing from its release: a miss, then anything struck in the same swing.
class Swings : public game::EventTrace {
public:
    Swings() { SetActive(this); }
    ~Swings() override { SetActive(nullptr); }

    void OnEvent(const char*, const char* name, const std::vector<std::string>&) override {
        const std::string n = name;
        if (n == "OnHammerDefaultHitEvent") {
            missed = false;
            ++releases;
        } else if (n == "OnHammerMissedHitEvent") {
            missed = true;
            ++misses;
        } else if (n == "OnHammerDefaultHitHittableEvent" || n == "OnFinalHitEvent") {
            struckAfterMiss += missed;
        } else if (n == "OnLevelEnd") {
            ended = true;
        } else if (n == "OnLevelLoose") {
            lost = true;
        }
    }
    // A contact that announces nothing (a coin) still sets the hammer's hit flag.
    void AfterFrame() {
        game::Hammer* hammer = game::Hammer::main.Get();
        if (missed && hammer && hammer->IsHitted()) {
            ++struckAfterMiss;
            missed = false;
        }
    }

    bool missed = false, ended = false, lost = false;
    int releases = 0, misses = 0, struckAfterMiss = 0;
};

struct Rate {
    const char* name;
    float frame;
    float jitter;  // each frame differs from `frame` by up to this, either way
};

struct Case {
    Rate rate;
    uint64_t seed;
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.rate.name) + "_seed" + std::to_string(info.param.seed);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(testing::TestParamInfo<Case>(c, 0));
}

class LevelAtFrameRate : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("nailrush_framerate_" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
        game::LevelProgress::SetCoins(0);
        game::RegisterSceneTypes(engine.Types());
        engine.Seed(GetParam().seed);
        engine::data::InstallSceneLoader(engine, NAILRUSH_ASSETS);
        engine.SetSceneList({{"Level", "scenes/level.json"}});
        ASSERT_TRUE(engine.LoadSceneNow(0));
    }
    void TearDown() override {
        engine.ResetScene("Empty", -1);
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    engine::Engine engine;
    // As the game runs: a press on a switch stays the switch's.
    engine::UiModule& ui = engine.Add<engine::UiModule>();
    engine::PhysicsModule& physics = engine.Add<engine::PhysicsModule>();
};

TEST_P(LevelAtFrameRate, TheBuiltInPlayerReachesTheEndPanelAndNoHitIsAlsoAMiss) {
    const Case c = GetParam();
    Swings swings;
    game::AutoPlayer player(c.seed);
    std::mt19937_64 frames(c.seed);
    std::uniform_real_distribution<float> jitter(-c.rate.jitter, c.rate.jitter);
    // Real time: part three's slow motion stretches the level's own clock.
    for (double real = 0; real < 150 && !swings.ended && !swings.lost;) {
        for (const engine::PointerEvent& e : player.Step(engine))
            engine.input().Queue(e);
        const float dt = c.rate.frame + (c.rate.jitter > 0 ? jitter(frames) : 0);
        engine.Tick(dt);
        real += dt;
        swings.AfterFrame();
    }
    EXPECT_TRUE(swings.ended) << "the level never ended";
    EXPECT_FALSE(swings.lost);
    EXPECT_EQ(swings.struckAfterMiss, 0) << "of " << swings.misses << " misses";
    EXPECT_GE(swings.releases, 8);
}

std::vector<Case> Cases() {
    const Rate rates[] = {
        {"30fps", 1 / 30.0f, 0},
        {"60fps", 1 / 60.0f, 0},
        {"120fps", 1 / 120.0f, 0},
        {"60fps_jitter", 1 / 60.0f, 0.008f},
        {"40fps_jitter", 1 / 40.0f, 0.015f},
        {"30fps_jitter", 1 / 30.0f, 0.015f},
    };
    std::vector<Case> cases;
    for (const Rate& rate : rates)
        for (uint64_t seed = 1; seed <= 20; ++seed)
            cases.push_back({rate, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, LevelAtFrameRate, testing::ValuesIn(Cases()), Name);

}  // namespace
