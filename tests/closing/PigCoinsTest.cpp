// The piggy-bank flight: the score is cashed ten points a coin, one coin per pause, each icon
// follows a curve toward the pull point, each coin drops from above the piggy bank, and the
// landings are announced (the last one twice: a landing, then the last).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/core/Utils.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::FinalHitMechanism;
using game::FinalPigCoinsAnimation;
using game::LevelManager;
using game::LevelProgress;
using testing_support::World;

namespace {

// One coin's journey takes these three in turn: its pause, the icon's flight and the drop, 0.75 s
// in all. Tests add them up to know where a coin is at a given moment.
constexpr float kDelay = 0.2f;
constexpr float kIconFlight = 0.3f;
constexpr float kDrop = 0.25f;

// Raising the level's second-part event starts the whole chain: the pig coins take points from the
// progress, fly the icons, drop the coins and announce landings, and the launcher counts those.
// Tests then watch the score, the two announcements, the launcher and the objects in the scene.
struct PigCoinsTest : ::testing::Test {
    World w{0.01f};
    LevelManager* level = nullptr;
    LevelProgress* progress = nullptr;
    FinalHitMechanism* launcher = nullptr;
    FinalPigCoinsAnimation* pig = nullptr;
    Transform* iconStart = nullptr;
    Transform* iconEnd = nullptr;
    Transform* weight = nullptr;
    Transform* piggy = nullptr;
    GameObject* iconParent = nullptr;
    GameObject* iconTemplate = nullptr;
    GameObject* coinTemplate = nullptr;
    std::vector<std::string> events;

    PigCoinsTest() {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            progress = w.Create("Progress")->AddComponent<LevelProgress>();
            launcher = w.Create("Launcher")->AddComponent<FinalHitMechanism>();
            GameObject* canvas = w.CreateUI("Canvas");
            iconParent = w.CreateUI("Icons", canvas);
            // The offset makes local and world positions differ, so a path worked out in the wrong
            // space would miss by (300, 200).
            iconParent->transform().SetLocalPosition({300, 200, 0});  // icons fly in its space
            iconStart = &w.CreateUI("IconStart", iconParent)->transform();
            iconEnd = &w.CreateUI("IconEnd", iconParent)->transform();
            weight = &w.CreateUI("Weight", iconParent)->transform();
            iconStart->SetLocalPosition({0, 0, 0});
            iconEnd->SetLocalPosition({100, 0, 0});
            weight->SetLocalPosition({50, 100, 0});
            GameObject* pigObject = w.Create("Pig");
            // None of the fields set below points at this object; the tag is what marks it as the
            // piggy bank.
            pigObject->tag = "FinalPig";
            pigObject->transform().SetPosition({2, 0, 7});
            piggy = &pigObject->transform();
            pig = w.Create("PigCoins")->AddComponent<FinalPigCoinsAnimation>();
        });
        // The template names matter to the tests as well: Coins() recognises dropped coins by
        // their name.
        iconTemplate = w.engine.templates().CreateObject("CoinIcon", nullptr, true);
        coinTemplate = w.engine.templates().CreateObject("Coin");
        SetField(*pig, "_coinsMinusDelay", kDelay);
        SetField(*pig, "_coinsUIPrefab", TemplateRef{"CoinIcon", iconTemplate});
        SetField(*pig, "_coinsUITransform", Handle<Transform>(iconStart));
        SetField(*pig, "_coinsUITarget", Handle<Transform>(iconEnd));
        SetField(*pig, "_weightUI", Handle<Transform>(weight));
        SetField(*pig, "_coinsUIMoveDuration", kIconFlight);
        SetField(*pig, "_coinsPrefab", TemplateRef{"Coin", coinTemplate});
        SetField(*pig, "_coinsObjectMoveDuration", kDrop);
        pig->OnCoinCollectedEvent.Add([this] { events.push_back("collected"); });
        pig->OnLastCoinFinished.Add([this] { events.push_back("last"); });
        w.Tick();
    }
    // The score has to be in place before the event is raised, because the number of coins is
    // worked out while the event is handled: the tests read MaxCount() right after this call.
    void EndPartTwo(int score) {
        progress->SetScore(score);
        Raise(level->OnSecondPartEndedEvent);
    }
    // The three fixed children are the start, the end and the pull point. Another fixed child
    // under this parent would upset this count and the GetChild(3) further down.
    int Icons() const { return iconParent->transform().ChildCount() - 3; }
    // Matches names that begin with "Coin", so copies with a suffix are found too, and leaves out
    // "CoinIcon" and objects already marked destroyed. The pointers are plain ones, so a test that
    // ticks on puts them in a Handle first.
    std::vector<GameObject*> Coins() {
        std::vector<GameObject*> out;
        for (auto& o : w.scene().Objects())
            if (o->name.rfind("Coin", 0) == 0 && !o->IsDestroyed() && o->name != "CoinIcon")
                out.push_back(o.get());
        return out;
    }
};

// 57 / 10 gives 5 coins, and the 7 points left over stay in the score.
TEST_F(PigCoinsTest, FiftySevenSendsFiveCoinsOneStepPerPauseAndLeavesSeven) {
    EndPartTwo(57);
    EXPECT_EQ(launcher->MaxCount(), 5);
    EXPECT_EQ(progress->Score(), 57);  // the first coin waits its pause too
    std::vector<int> seen{57};
    // The fifth coin leaves at 1.0 s and lands at 1.55 s; the limit of 2.05 s leaves half a second
    // for a stray sixth coin or a second announcement to show up.
    while (w.engine.time().realTime < 5 * kDelay + kIconFlight + kDrop + 0.5) {
        w.Tick();
        // Noting changes alone gives the exact steps: two coins taken in one tick would appear as
        // a jump from 57 to 37.
        if (progress->Score() != seen.back())
            seen.push_back(progress->Score());
    }
    EXPECT_EQ(seen, (std::vector<int>{57, 47, 37, 27, 17, 7}));
    EXPECT_EQ(events, (std::vector<std::string>{"collected", "collected", "collected", "collected",
                                                "collected", "last"}));
    EXPECT_EQ(launcher->Coins, 5);
    EXPECT_EQ(Icons(), 0);
}

// The checks fall on both sides of each pause: at 0.17 s nothing has gone, at 0.22 s one coin has,
// at 0.37 s still one, and at 0.42 s two.
TEST_F(PigCoinsTest, EachCoinLeavesTheScoreOnlyAfterItsPause) {
    EndPartTwo(30);
    w.TickSeconds(kDelay - 0.03f);
    EXPECT_EQ(progress->Score(), 30);
    w.TickSeconds(0.05f);
    EXPECT_EQ(progress->Score(), 20);
    w.TickSeconds(kDelay - 0.05f);
    EXPECT_EQ(progress->Score(), 20);
    w.TickSeconds(0.05f);
    EXPECT_EQ(progress->Score(), 10);
}

TEST_F(PigCoinsTest, TenSendsOneCoinThatIsAlsoTheLast) {
    EndPartTwo(10);
    EXPECT_EQ(launcher->MaxCount(), 1);
    w.TickSeconds(kDelay + kIconFlight + kDrop + 0.1f);
    // The order counts: the landing is announced before the finish, so the launcher has taken in
    // the last coin when the finish reaches it.
    EXPECT_EQ(events, (std::vector<std::string>{"collected", "last"}));
    EXPECT_EQ(progress->Score(), 0);
    EXPECT_FLOAT_EQ(launcher->Percent(), 1);
}

// Too little score for one coin: nothing is armed or announced, and the level ends after the
// scene's pause rather than waiting for a blow that could fire nothing.
struct PigCoinsTooFew : PigCoinsTest, ::testing::WithParamInterface<int> {};

TEST_P(PigCoinsTooFew, EndsTheLevelAfterThePause) {
    constexpr float kNoCoinsPause = 0.5f;
    const int score = GetParam();
    SetField(*pig, "_noCoinsEndDelay", kNoCoinsPause);
    int ended = 0;
    level->OnLevelEnd.Add([&] { ++ended; });
    EndPartTwo(score);
    // Integer division drops the fraction toward zero, so 9, 1 and 0 give 0, while -20 gives -2:
    // the count is passed on without being raised to zero.
    EXPECT_EQ(launcher->MaxCount(), score / 10);
    w.TickSeconds(kNoCoinsPause - 0.05f);
    EXPECT_EQ(ended, 0) << "ended before the pause was over";
    w.TickSeconds(0.1f);
    EXPECT_EQ(ended, 1);
    // A further second with nothing new shows that the end is announced once and not on repeated
    // frames.
    w.TickSeconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(events.empty()) << "a landing was announced with nothing sent";
    EXPECT_EQ(progress->Score(), score);
    EXPECT_EQ(launcher->Coins, 0);
}

// 9 is the largest score that buys no coin; 0 and -20 check that an empty or negative score also
// ends the level instead of leaving it waiting.
INSTANTIATE_TEST_SUITE_P(Scores, PigCoinsTooFew, ::testing::Values(9, 1, 0, -20));

TEST_F(PigCoinsTest, IconPathBendsTowardThePullPointWhereverItIsNow) {
    EndPartTwo(10);
    w.TickSeconds(kDelay + 0.005f);
    // Has to stop the test when there is no icon, since GetChild(3) below takes the first child
    // after the three fixed ones.
    ASSERT_EQ(Icons(), 1);
    // Held as a Handle because the icon is destroyed on arrival, in the middle of the loop; it is
    // tested after each tick before being read.
    Handle<Transform> icon = iconParent->transform().GetChild(3);
    // From (0, 0) to (100, 0) pulled toward (50, h): x = 100 s and y = 2 h s (1 - s).
    int steps = 0;
    for (; steps < 100; ++steps) {
        // Moving the pull point in mid-flight shows that it is read anew each frame. Halfway
        // along, the height would be 2 * 100 * 0.25 = 50 before the move and -30 after it.
        if (steps == 10)
            weight->SetLocalPosition({50, -60, 0});
        w.Tick();
        if (!icon || icon->gameObject().IsDestroyed())
            break;
        Vec3 p = icon->LocalPosition();
        // The progress is recovered from x, not from the clock, so the check holds whatever easing
        // the flight uses.
        float s = p.x / 100;
        float h = weight->LocalPosition().y;
        EXPECT_NEAR(p.y, 2 * h * s * (1 - s), 1e-3f) << "step " << steps;
    }
    // More than 15 steps means that the icon was still flying after the move at step 10; fewer
    // than 100 means that it arrived and the loop did not just run out.
    EXPECT_GT(steps, 15);
    EXPECT_LT(steps, 100);
}

TEST_F(PigCoinsTest, CoinDropsFromFiveAboveWhereThePiggyBankWasWhenItsIconArrived) {
    EndPartTwo(10);
    w.TickSeconds(kDelay + kIconFlight + 0.005f);
    std::vector<GameObject*> coins = Coins();
    ASSERT_EQ(coins.size(), 1u);
    Handle<GameObject> coin = coins[0];
    Vec3 first = coin->transform().Position();
    EXPECT_NEAR(first.x, 2, 1e-4f);
    EXPECT_NEAR(first.z, 7, 1e-4f);
    // The coin may have started falling before this first look, so its height is checked as a
    // range just under 5.
    EXPECT_GT(first.y, 4);
    EXPECT_LE(first.y, 5);
    // Moved after the coin has appeared: the coin must go on to the old place at x = 2 and not
    // follow the piggy bank.
    piggy->SetPosition({-40, 0, 0});
    Vec3 last = first;
    while (coin && !coin->IsDestroyed()) {
        // Copied before the tick, because the coin may be gone after it. The last copy is
        // therefore from just before the landing, which is why the height below is checked as
        // under 1 and not as 0.
        last = coin->transform().Position();
        w.Tick();
    }
    EXPECT_NEAR(last.x, 2, 1e-4f);
    EXPECT_LT(last.y, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"collected", "last"}));
}

}  // namespace
