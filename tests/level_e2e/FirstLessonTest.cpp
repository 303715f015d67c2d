// The first-time lesson of level 1: it shows the hold (the needle turning past the nail's mark
// while the finger is down) and the lift, steps aside while a real finger is down, goes at the
// first good blow on a nail and never comes back; other levels and later players never see it.
#include "engine/core/RectTransform.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerProgress.h"
#include "game/presentation/FirstLesson.h"
#include "game/targets/Coin.h"
#include "game/targets/HittableWithForce.h"
#include "level_e2e/ShippedScene.h"
#include "support/RaiseEvent.h"

namespace {

using game::PlayerProgress;

class FirstLessonTest : public shipped_scene::ShippedScene {
protected:
    void SetUp() override {
        PlayerProgress::Reset();
        ShippedScene::SetUp();
        run.Tick();
    }
    bool Shown() { return Find("LessonView") != nullptr; }
    float NeedleAngle() {
        engine::GameObject* needle = Find("LessonNeedle");
        return needle ? needle->transform().LocalEulerAngles().z : 999;
    }
    float HandY() {
        auto* hand = dynamic_cast<engine::RectTransform*>(&Find("LessonHand")->transform());
        return hand->AnchoredPosition().y;
    }
    void Reload() {
        game::LevelManager::main->Restart();
        TickSeconds(0.1);
    }
};

TEST_F(FirstLessonTest, ShowsTheHoldPastTheNailsMarkThenTheLift) {
    ASSERT_TRUE(Shown());
    // The mark stands where the level's gauge puts the plain nail's threshold.
    const float nail = Find("GaugeMarkNail", false)->transform().LocalEulerAngles().z;
    EXPECT_FLOAT_EQ(Find("LessonMarkNail")->transform().LocalEulerAngles().z, nail);
    float lowest = 999, highestHand = -1e9f, lowestHand = 1e9f;
    for (int i = 0; i < 3 * 60; ++i) {
        run.Tick();
        lowest = std::min(lowest, NeedleAngle());
        highestHand = std::max(highestHand, HandY());
        lowestHand = std::min(lowestHand, HandY());
    }
    EXPECT_LT(lowest, nail) << "the needle never passed the nail's mark";
    EXPECT_GT(highestHand - lowestHand, 30) << "the finger neither pressed nor lifted";
    EXPECT_EQ(events["OnGameStartedEvent"], 0) << "the lesson is no touch";
}

TEST_F(FirstLessonTest, StepsAsideWhileAFingerIsDownAndGoesAtTheFirstGoodBlow) {
    run.Tick({{engine::PointerEvent::Kind::Down, {540, 700}}});
    run.Tick();
    EXPECT_FALSE(Shown()) << "the lesson hides the real gauge";
    run.Tick({{engine::PointerEvent::Kind::Up, {540, 700}}});
    TickSeconds(0.5);
    EXPECT_TRUE(Shown());

    // A coin pays out to any blow; it proves nothing.
    engine::GameObject* coin = run.engine.scene().CreateObject("coin");
    testing_support::Raise(game::Hammer::main->OnHammerGoodHitHittableEvent,
                           static_cast<game::Hittable*>(coin->AddComponent<game::Coin>()));
    run.Tick();
    EXPECT_TRUE(Shown());

    game::AutoPlayer player(3);
    for (int i = 0; i < 20 * 60 && !PlayerProgress::LessonLearnt(); ++i) {
        for (const engine::PointerEvent& e : player.Step(run.engine))
            run.engine.input().Queue(e);
        run.Tick();
    }
    ASSERT_TRUE(PlayerProgress::LessonLearnt());
    EXPECT_GE(events["OnHammerHitObjectSucessEvent"], 1);
    TickSeconds(0.5);
    EXPECT_FALSE(Shown());
    Reload();
    EXPECT_FALSE(Shown()) << "a lesson learnt is not taught again";
}

TEST_F(FirstLessonTest, OnlyLevelOneTeachesAndOnlyWhilePartOneIsOn) {
    PlayerProgress::SetLevelPlaying(2);
    Reload();
    EXPECT_FALSE(Shown());
    PlayerProgress::SetLevelPlaying(1);
    Reload();
    EXPECT_TRUE(Shown());
    game::LevelManager::main->LooseLevel();
    run.Tick();
    EXPECT_FALSE(Shown()) << "the lesson stays off the panels";
}

}  // namespace
