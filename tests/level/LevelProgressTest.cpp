// Score and coin total: what changes them, their counters and pops, the coin icons' flight,
// the jump check of part two, and what survives a reload of the level.
#include <gtest/gtest.h>

#include <limits>

#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/targets/Coin.h"
#include "game/targets/HittableBonus.h"
#include "game/targets/HittableWithForce.h"
#include "support/World.h"

using namespace engine;
using game::LevelProgress;
using testing_support::World;

namespace {

// A level scene with a hammer, both counters on a canvas and the icon's flight points.
struct ProgressWorld {
    World w;
    game::Hammer* hammer = nullptr;
    game::LevelManager* level = nullptr;
    LevelProgress* progress = nullptr;
    Text* scoreText = nullptr;
    Text* coinsText = nullptr;
    RectTransform* iconParent = nullptr;
    RectTransform* flightTarget = nullptr;
    RectTransform* flightBend = nullptr;
    Camera* camera = nullptr;
    // Counts how often the level was announced lost. It adds up across every level this world
    // builds, because BuildLevel does not set it back to zero.
    int losses = 0;

    explicit ProgressWorld(int startScore = 20) { BuildLevel(startScore); }

    // Runs once from the constructor, and again when a test has reset the scene. Each run points
    // every field above, except the world and the loss count, at the new scene's objects, so
    // pointers a test copied from the earlier build must not be used afterwards.
    void BuildLevel(int startScore) {
        // The icon is made among the engine's templates, outside the scene build, so it is no
        // scene object itself; the progress component gets it through the TemplateRef below.
        GameObject* iconTemplate = w.engine.templates().CreateObject("CoinIcon", nullptr, true);
        iconTemplate->AddComponent<Image>();
        w.Build([&] {
            level = w.Create("Level")->AddComponent<game::LevelManager>();
            hammer = w.Create("Hammer")->AddComponent<game::Hammer>();
            GameObject* cam = w.Create("Camera");
            // No field hands the camera to LevelProgress, so the tag is all that marks this object
            // as the main one.
            cam->tag = "MainCamera";
            cam->transform().SetPosition({0, 5, -10});
            camera = cam->AddComponent<Camera>();
            GameObject* canvas = w.CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            scoreText = w.CreateUI("Score", canvas)->AddComponent<Text>();
            coinsText = w.CreateUI("Coins", canvas)->AddComponent<Text>();
            iconParent = static_cast<RectTransform*>(&w.CreateUI("Icons", canvas)->transform());
            iconParent->SetLocalPosition({25, 40, 0});  // icons are placed in screen pixels anyway
            flightTarget = Point(canvas, "Target", {900, 1800, 0});
            flightBend = Point(canvas, "Bend", {200, 1500, 0});
            progress = w.Create("Progress")->AddComponent<LevelProgress>();
            SetField(*progress, "_score", startScore);
            SetField(*progress, "_currentScoreUGUI", Handle<Text>(scoreText));
            SetField(*progress, "_currentCoinsUGUI", Handle<Text>(coinsText));
            SetField(*progress, "_coinsPrefab", TemplateRef{"CoinIcon", iconTemplate});
            SetField(*progress, "_coinsParent", Handle<RectTransform>(iconParent));
            SetField(*progress, "_coinsAnimationTarget", Handle<RectTransform>(flightTarget));
            SetField(*progress, "_weightTransform", Handle<RectTransform>(flightBend));
        });
        // One frame lets the components begin with the fields set above. Tests read the counter
        // texts straight after construction, so they depend on it.
        w.Tick();
        // Added to the level just built, so a rebuild needs its own listener and one loss still
        // counts once.
        level->OnLevelLoose.Add([this] { ++losses; });
    }
    RectTransform* Point(GameObject* canvas, const char* name, Vec3 at) {
        auto* rt = static_cast<RectTransform*>(&w.CreateUI(name, canvas)->transform());
        rt->SetPosition(at);
        return rt;
    }
    // Puts a hittable worth the given score and coins into the running scene. The values are set
    // inside the build, before the frame that follows, so the target never runs a frame with its
    // defaults.
    template <class T>
    T* Target(int score, int coins) {
        T* t = nullptr;
        w.Build([&] {
            t = w.Create("Target")->AddComponent<T>();
            SetField(*t, "_score", score);
            SetField(*t, "_coins", coins);
        });
        w.Tick();
        return t;
    }
    // Largest x scale the transform shows over the next frames.
    float PeakScale(Transform& t, int frames) {
        // Starts from the scale shown now, so a counter already mid-pop counts too. Only whole
        // frames are sampled, so the result can fall short of the curve's real top; callers
        // therefore compare with a margin below 1.5.
        float peak = t.LocalScale().x;
        for (int i = 0; i < frames; ++i) {
            w.Tick();
            peak = std::max(peak, t.LocalScale().x);
        }
        return peak;
    }
};

struct LevelProgressTest : ::testing::Test {
    // The coin total is static and outlives every world, so without this a test would start with
    // whatever the one before it had left.
    LevelProgressTest() { LevelProgress::SetCoins(0); }
};

struct JumpCase {
    int score, price;
    bool pays;
    // Losses expected in total after asking, not per question.
    int losses;
};

TEST_F(LevelProgressTest, CanHitPaysAboveThePriceAndLosesAtOrBelowIt) {
    // With a price of 10, a score of 15 pays and plays on, 10 pays but loses the level, and 5 is
    // refused and loses it. The equal case is the one where the answer and the loss part ways.
    for (JumpCase c :
         {JumpCase{15, 10, true, 0}, JumpCase{10, 10, true, 1}, JumpCase{5, 10, false, 1}}) {
        // A new world for each case, because a level can be lost only once and the count has to
        // start at zero.
        ProgressWorld p(c.score);
        EXPECT_EQ(p.progress->CanHit(c.price), c.pays) << c.score << "/" << c.price;
        EXPECT_EQ(p.losses, c.losses) << c.score << "/" << c.price;
        // Asking again gives the same answer, but a lost level is not lost a second time.
        EXPECT_EQ(p.progress->CanHit(c.price), c.pays) << c.score << "/" << c.price;
        EXPECT_EQ(p.losses, c.losses) << c.score << "/" << c.price;
        EXPECT_EQ(p.progress->Score(), c.score) << "asking does not pay";
    }
}

TEST_F(LevelProgressTest, CountersShowTheStartingValues) {
    // Set before the world is built, since the counter takes its first text from the total when
    // the scene begins.
    LevelProgress::SetCoins(12);
    ProgressWorld p(-4);
    EXPECT_EQ(p.scoreText->text, "-4");
    EXPECT_EQ(p.coinsText->text, "12");
}

TEST_F(LevelProgressTest, GoodHitAddsScoreThenCoinsAndFailedHitTakesScoreBelowZero) {
    ProgressWorld p(5);
    auto* nail = p.Target<game::HittableWithForce>(4, 2);
    std::vector<std::string> seen;
    // This listener joins after LevelProgress has begun, so it sees what the counters show once
    // the progress has handled the hit: 5 + 4 = 9 points and 0 + 2 = 2 coins.
    p.hammer->OnHammerGoodHitHittableEvent.Add(
        [&](auto*) { seen.push_back(p.scoreText->text + "/" + p.coinsText->text); });
    p.hammer->GoodHit(&nail->transform(), nail);
    EXPECT_EQ(seen, std::vector<std::string>{"9/2"}) << "both counted before later listeners";
    EXPECT_EQ(LevelProgress::Coins(), 2);
    // Worth more than the 9 points held, so the failed hit ends at 9 - 12 = -3: the score has no
    // floor at zero.
    auto* big = p.Target<game::HittableWithForce>(12, 7);
    p.hammer->FailedHit(&big->transform(), big);
    EXPECT_EQ(p.progress->Score(), -3);
    EXPECT_EQ(p.scoreText->text, "-3");
    EXPECT_EQ(LevelProgress::Coins(), 2) << "a failed hit gains no coins";
}

TEST_F(LevelProgressTest, ZeroAmountsLeaveTheCountersUntouched) {
    ProgressWorld p(20);
    // A marker no counter would write, so even rewriting the same number would show up.
    p.scoreText->text = "untouched";
    p.coinsText->text = "untouched";
    auto* worthless = p.Target<game::HittableWithForce>(0, 0);
    p.hammer->GoodHit(&worthless->transform(), worthless);
    p.hammer->FailedHit(&worthless->transform(), worthless);
    p.progress->MinusScore(0);
    EXPECT_EQ(p.scoreText->text, "untouched");
    EXPECT_EQ(p.coinsText->text, "untouched");
    EXPECT_EQ(p.PeakScale(p.scoreText->transform(), 10), 1.0f);
    EXPECT_EQ(p.coinsText->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(p.progress->Score(), 20);
}

// The coin total outlives every restart, so a run left for days can reach the end of int: the
// sums stop there instead of wrapping round to a negative total.
TEST_F(LevelProgressTest, TotalsStopAtTheEndsOfInt) {
    // Starts 5 above the lowest int. The hit lifts the score to 1005 above it, the first loss of
    // 1000 brings it back to 5 above, and the second would pass the end and stops there. The coins
    // start 1 below the highest int, so adding 1000 stops at once.
    ProgressWorld p(std::numeric_limits<int>::min() + 5);
    LevelProgress::SetCoins(std::numeric_limits<int>::max() - 1);
    auto* rich = p.Target<game::HittableWithForce>(1000, 1000);
    p.hammer->GoodHit(&rich->transform(), rich);
    EXPECT_EQ(LevelProgress::Coins(), std::numeric_limits<int>::max());
    EXPECT_EQ(p.progress->Score(), std::numeric_limits<int>::min() + 1005);
    p.progress->MinusScore(1000);
    p.progress->MinusScore(1000);
    EXPECT_EQ(p.progress->Score(), std::numeric_limits<int>::min());
}

TEST_F(LevelProgressTest, MinusScoreAndMinusCoinsAreExact) {
    LevelProgress::SetCoins(0);
    ProgressWorld p(20);
    p.progress->MinusScore(10);
    // Takes exactly one coin, and like the score the total may go negative: 0 becomes -1.
    p.progress->MinusCoins();
    EXPECT_EQ(p.scoreText->text, "10");
    EXPECT_EQ(p.coinsText->text, "-1");
}

TEST_F(LevelProgressTest, BonusWithThreeCoinsWorthTwoAddsFiveAndFliesThreeIcons) {
    ProgressWorld p;
    // The bonus's own worth of 2 and its 3 separate coins are both counted, 2 + 3 = 5, but just
    // the separate ones send an icon.
    auto* bonus = p.Target<game::HittableBonus>(0, 2);
    bonus->CoinsCount = 3;
    bonus->GoodHit();
    EXPECT_EQ(LevelProgress::Coins(), 5);
    EXPECT_EQ(p.coinsText->text, "5");
    EXPECT_EQ(p.iconParent->ChildCount(), 3) << "the announced 2 fly nowhere";
}

TEST_F(LevelProgressTest, CoinWorthNothingStillPopsAndFlies) {
    ProgressWorld p;
    auto* coin = p.Target<game::Coin>(0, 0);
    // A handle rather than a pointer, because the coin is destroyed once collected and the last
    // check asks whether it has gone.
    Handle<GameObject> coinObject(&coin->gameObject());
    p.progress->AddCoins(*coin);
    EXPECT_EQ(p.iconParent->ChildCount(), 1);
    // The bound is 1.4 and not 1.5 because a frame need not land on the exact middle of the pop.
    // These frames also give the coin time to be removed.
    EXPECT_GT(p.PeakScale(p.coinsText->transform(), 10), 1.4f);
    EXPECT_TRUE(coinObject.Empty());
}

TEST_F(LevelProgressTest, IconFliesFromTheCoinOnScreenToTheCounterThenGoes) {
    ProgressWorld p;
    auto* coin = p.Target<game::Coin>(0, 1);
    coin->transform().SetPosition({1, 0, 3});
    // Worked out from the coordinates before the coin is collected, so the check does not read the
    // coin afterwards.
    Vec3 start = p.camera->WorldToScreenPoint({1, 0, 3});
    p.progress->AddCoins(*coin);
    ASSERT_EQ(p.iconParent->ChildCount(), 1);
    Handle<Transform> icon(p.iconParent->GetChild(0));
    EXPECT_TRUE(Approximately(icon->Position(), start));
    p.w.TickSeconds(0.25f);
    Vec3 mid = icon->Position();
    EXPECT_FALSE(Approximately(mid, start));
    // Pulled toward the bend point: left of the straight line from start to the counter.
    EXPECT_LT(mid.x, (start.x + 900) / 2);
    // The steps add up from the launch: at 0.55 s the icon has arrived, at 1.45 s it still rests
    // there, and by 1.65 s it is gone.
    p.w.TickSeconds(0.3f);
    EXPECT_TRUE(Approximately(icon->Position(), p.flightTarget->Position()));
    p.w.TickSeconds(0.9f);
    EXPECT_FALSE(icon.Empty()) << "rests at the counter";
    p.w.TickSeconds(0.2f);
    EXPECT_TRUE(icon.Empty());
}

// Where the icon starts: the coin's place in the world as the camera sees it, whatever carries
// the coin (track coins sit under moving blocks) and wherever a bonus asks for coins.
TEST_F(LevelProgressTest, IconStartsAtTheCoinsWorldPlaceOnScreen) {
    struct Case {
        const char* name;
        bool underParent;  // the coin hangs under an offset, turned, scaled carrier
        bool fromPoint;    // AddCoins(position, count) instead of a coin object
    };
    const Vec3 local{1, 0, 3};
    for (Case c :
         {Case{"coin at the root", false, false}, Case{"coin under a carrier", true, false},
          Case{"coins asked for at a point", false, true}}) {
        ProgressWorld p;
        Vec3 world = local;
        if (c.fromPoint) {
            world = {-2, 1.5f, 4};
            p.progress->AddCoins(world, 3);
        } else {
            auto* coin = p.Target<game::Coin>(0, 1);
            if (c.underParent) {
                // The carrier doubles the local offset (1, 0, 3) to (2, 0, 6), then turns and
                // shifts it. An icon placed from the local position would therefore start visibly
                // elsewhere.
                GameObject* block = p.w.Create("Block");
                block->transform().SetPosition({4, -1, 2});
                block->transform().SetRotation(Quat::Euler(0, 90, 0));
                block->transform().SetLocalScale({2, 2, 2});
                coin->transform().SetParent(&block->transform(), false);
            }
            coin->transform().SetLocalPosition(local);
            // Read after the parent and local position are set, and before AddCoins takes the coin
            // away.
            world = coin->transform().Position();
            p.progress->AddCoins(*coin);
        }
        if (c.underParent) {
            ASSERT_FALSE(Approximately(world, local)) << "the carrier must move the coin";
        }
        ASSERT_EQ(p.iconParent->ChildCount(), 1) << c.name;
        EXPECT_TRUE(Approximately(p.iconParent->GetChild(0)->Position(),
                                  p.camera->WorldToScreenPoint(world)))
            << c.name;
        // A request for 3 coins at one point adds 3 to the total but launches a single icon, as
        // the child count above shows.
        EXPECT_EQ(LevelProgress::Coins(), c.fromPoint ? 3 : 1) << c.name;
        // The fixture clears the total once per test, not once per case, so the loop has to do it
        // for the next world.
        LevelProgress::SetCoins(0);
    }
}

// A bonus object's coins leave from points scattered within a quarter unit of it.
TEST_F(LevelProgressTest, BonusCoinsLeaveFromWithinAQuarterUnitOfTheObject) {
    ProgressWorld p;
    auto* bonus = p.Target<game::HittableBonus>(0, 0);
    GameObject* block = p.w.Create("Block");
    block->transform().SetPosition({3, 0, 2});
    bonus->transform().SetParent(&block->transform(), false);
    bonus->transform().SetLocalPosition({0, 1, 1});
    // The block is neither turned nor scaled, so the centre is (3, 0, 2) + (0, 1, 1) = (3, 1, 3).
    const Vec3 centre = bonus->transform().Position();
    // Enough points that some very likely fall near the edge, which the lower bound at the end
    // relies on.
    bonus->CoinsCount = 200;
    bonus->GoodHit();
    ASSERT_EQ(p.iconParent->ChildCount(), 200);
    float farthest = 0;
    for (Transform* icon : p.iconParent->Children()) {
        // Undoes the projection that placed the icon. It works only while the icon's position
        // still carries the depth in z, so no frame may run between the hit and this loop.
        const Vec3 from = p.camera->ScreenToWorldPoint(icon->Position());
        const float d = Distance(from, centre);
        EXPECT_LE(d, 0.25f + 1e-3f);
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 0.2f) << "the points spread over the whole quarter unit";
}

// The counter pop: the scale follows a smooth step of the ping-pong, up to 1.5 at the middle.
TEST_F(LevelProgressTest, CounterPopFollowsASmoothStep) {
    struct Case {
        float elapsed;  // seconds into the 0.1 s pop
        float scale;
    };
    // The pop rises for 0.05 s and falls for 0.05 s. At 0.0125 s it is a quarter of the way up:
    // smooth step gives 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, and half of that on top of 1 is
    // 1.078125. The times after 0.05 s mirror those before it.
    for (Case c : {Case{0.0125f, 1.078125f}, Case{0.0375f, 1.421875f}, Case{0.05f, 1.5f},
                   Case{0.0625f, 1.421875f}, Case{0.0875f, 1.078125f}}) {
        ProgressWorld p;
        p.progress->MinusScore(1);
        // Starting a pop leaves the scale alone; the first change comes with the next frame.
        EXPECT_EQ(p.scoreText->transform().LocalScale(), Vec3::One()) << c.elapsed;
        // One frame of exactly the elapsed time, so the curve is sampled at that moment and not at
        // a multiple of the usual frame.
        p.w.TickWith(c.elapsed);
        const Vec3 s = p.scoreText->transform().LocalScale();
        EXPECT_NEAR(s.x, c.scale, 1e-4f) << c.elapsed;
        EXPECT_NEAR(s.z, c.scale, 1e-4f) << c.elapsed;
    }
}

TEST_F(LevelProgressTest, QuickPopsOfOneCounterEndAtExactlyOne) {
    ProgressWorld p;
    auto* nail = p.Target<game::HittableWithForce>(3, 0);
    float peak = 1;
    // Hits land two frames apart to press pops close together. If they built on each other's
    // scale, the peak would pass 1.5 or the counter would settle away from 1.
    for (int hit = 0; hit < 3; ++hit) {
        p.hammer->GoodHit(&nail->transform(), nail);
        peak = std::max(peak, p.PeakScale(p.scoreText->transform(), 2));
    }
    // Leaves time for the last pop to finish before the resting scale is compared exactly.
    peak = std::max(peak, p.PeakScale(p.scoreText->transform(), 20));
    EXPECT_LE(peak, 1.5f);
    EXPECT_GT(peak, 1.2f);
    EXPECT_EQ(p.scoreText->transform().LocalScale(), Vec3::One());
    EXPECT_EQ(p.scoreText->text, "29");
}

TEST_F(LevelProgressTest, CoinTotalSurvivesAReloadAndTheScoreDoesNot) {
    ProgressWorld p(20);
    p.progress->AddCoins({0, 0, 0}, 7);
    // Brings the score down to 5, so finding 20 after the rebuild proves it came from the new
    // scene.
    p.progress->MinusScore(15);
    // Destroys the scene's objects, so the pointers in the world are stale until BuildLevel fills
    // them again on the next line.
    p.w.engine.ResetScene("Test", 0);  // what a restart does to the scene
    p.BuildLevel(20);
    EXPECT_EQ(p.progress->Score(), 20);
    EXPECT_EQ(LevelProgress::Coins(), 7);
    EXPECT_EQ(p.coinsText->text, "7");
}

}  // namespace
