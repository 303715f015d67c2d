// The final blow's payoff under real physics: coins flung along -x, the slow-motion timeline in
// real time, the camera chase, the platform under the leading coin, and the end of the level.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/closing/BonusScene.h"
#include "game/closing/FinalHitCoinsCreator.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/closing/FinalPigCoinsAnimation.h"
#include "game/closing/PartThreeMain.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/targets/OnHittableEvent.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::BonusPlatform;
using game::BonusScene;
using game::FinalHitCoinsCreator;
using game::FinalHitMechanism;
using game::FinalPigCoinsAnimation;
using game::LevelManager;
using game::LevelProgress;
using game::OnHittableEvent;
using game::PartThreeMain;
using testing_support::World;

namespace {

// Launches coins through the creator or the launcher in a small world with real physics, then
// checks speed, time scale, camera, pop-up, granted coins and level end. The fixture builds the
// templates and scene objects, wires them by field name and runs one tick, and the tests then set
// a coin count, call CreateCoins or Hit and advance frames. Two clocks matter here: Time::Now
// follows the time scale, which the launch lowers, while the engine's realTime does not. The
// fixture counts level ends and keeps the scaled time of the latest one, which the timing checks
// compare with the launch time.
constexpr Vec3 kCameraOffset{0, 3, -6};

struct RollingCoinsTest : ::testing::Test {
    World w;
    // Built from w, so it has to stay declared after it: members are initialised in declaration
    // order.
    PhysicsModule& physics = w.engine.Add<PhysicsModule>();
    LevelManager* level = nullptr;
    LevelProgress* progress = nullptr;
    FinalPigCoinsAnimation* pig = nullptr;
    FinalHitMechanism* launcher = nullptr;
    FinalHitCoinsCreator* creator = nullptr;
    BonusScene* bonus = nullptr;
    OnHittableEvent* button = nullptr;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hint = nullptr;
    GameObject* createPoint = nullptr;
    GameObject* endPanel = nullptr;
    int levelEnds = 0;
    // Scaled time of the latest level end, and -1 until one has happened.
    double endedAt = -1;

    // Each pair is a platform's x and its multiplier. The default puts X2 at the launch point and
    // X7 at -100, so the amount granted tells which platform was chosen.
    explicit RollingCoinsTest(std::vector<std::pair<float, int>> platforms = {{0, 2}, {-100, 7}}) {
        GameObject* coin = w.engine.templates().CreateObject("Coin");
        coin->transform().SetPosition({0, 0.5f, 0});  // relative to the create point
        auto* body = coin->AddComponent<Rigidbody>();
        // Without gravity a coin keeps its height, which lets the speed test expect zero velocity
        // along y.
        body->useGravity = false;
        coin->AddComponent<SphereCollider>()->radius = 0.2f;
        GameObject* popUp = w.engine.templates().CreateObject("PopUp", nullptr, true);
        popUp->AddComponent<Text>();
        // A scale other than 1 lets the pop-up test tell growing to three times the starting scale
        // from growing to a scale of three.
        popUp->transform().SetLocalScale({0.5f, 0.5f, 0.5f});

        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            endPanel = w.Create("EndPanel");
            // Hidden at the start, so finding it active later proves that the end of the level
            // showed it.
            endPanel->SetActive(false);
            SetField(*level, "_levelEndPanel", Handle<GameObject>(endPanel));
            progress = w.Create("Progress")->AddComponent<LevelProgress>();
            pig = w.Create("PigCoins")->AddComponent<FinalPigCoinsAnimation>();
            GameObject* piggy = w.Create("Pig");
            piggy->tag = "FinalPig";
            GameObject* cam = w.Create("Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<Camera>();
            canvas = w.CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            hint = w.CreateUI("Hint", canvas);
            hint->SetActive(false);
            launcher = w.Create("Launcher")->AddComponent<FinalHitMechanism>();
            button = w.Create("Button")->AddComponent<OnHittableEvent>();
            ActionList hit;
            hit.calls.push_back({&launcher->gameObject(), "FinalHitMechanism", "Hit"});
            SetField(*button, "_onTriggerEnter", hit);

            bonus = w.Create("Bonus")->AddComponent<BonusScene>();
            std::vector<Handle<BonusPlatform>> list;
            for (auto [x, multiplier] : platforms) {
                GameObject* o = w.Create("Platform");
                o->transform().SetPosition({x, -1, 0});
                auto* p = o->AddComponent<BonusPlatform>();
                SetField(*p, "multiplier", multiplier);
                list.push_back(p);
            }
            SetField(*bonus, "platforms", list);

            createPoint = w.Create("CreatePoint");
            createPoint->transform().SetPosition({0, 0, 0});
            creator = w.Create("Creator")->AddComponent<FinalHitCoinsCreator>();
            SetField(*creator, "finalHitMechanism", Handle<FinalHitMechanism>(launcher));
            SetField(*creator, "_offset", kCameraOffset);
            SetField(*creator, "_prefab", TemplateRef{"Coin", coin});
            SetField(*creator, "_createPoint", Handle<Transform>(&createPoint->transform()));
            SetField(*creator, "_scoreMesh", TemplateRef{"PopUp", popUp});
            SetField(*creator, "_bonusScene", Handle<BonusScene>(bonus));
            // With frames of 1/60 s this comes to about 16.7 times the gap, so the camera reaches
            // its place within a frame. The pace test sets a lower value, because a partial step
            // cannot be seen at this one.
            SetField(*creator, "_speed", 1000.0f);
            auto* three = w.Create("PartThree")->AddComponent<PartThreeMain>();
            SetField(*three, "_hintView", Handle<GameObject>(hint));
        });
        level->OnLevelEnd.Add([this] {
            ++levelEnds;
            endedAt = Time::Now();
        });
        w.Tick();
    }
    // The time scale is static, so a test that ends during slow motion would pass it on to the
    // next one.
    ~RollingCoinsTest() override { Time::SetScale(1); }
    // Gives the coins that still exist, in the creator's order. Handles to destroyed coins test
    // false and are left out, so the result can be shorter than AllTransforms. It is a snapshot,
    // which lets a caller destroy coins while looping over it.
    std::vector<Rigidbody*> Bodies() const {
        std::vector<Rigidbody*> out;
        for (const Handle<Rigidbody>& h : creator->AllTransforms())
            if (h)
                out.push_back(h.Get());
        return out;
    }
};

// The band is 20 * force to 20 * force + 10: 20 to 30 units per second for force 1, and 10 to 20
// for force 0.5. Forty coins per force give the band a fair sampling.
TEST_F(RollingCoinsTest, CoinsLeaveAlongMinusXWithinTheForcesSpeedBand) {
    for (float force : {1.0f, 0.5f}) {
        SetField(*launcher, "Coins", 40);
        // The second round's coins are added behind those of the first, so the checks start at
        // this index. Otherwise the faster coins of force 1 would be held to the band for 0.5.
        size_t before = creator->AllTransforms().size();
        creator->CreateCoins(force);
        w.Tick();
        std::vector<Rigidbody*> bodies = Bodies();
        ASSERT_EQ(bodies.size(), before + 40);
        for (size_t i = before; i < bodies.size(); ++i) {
            Vec3 v = bodies[i]->Velocity();
            EXPECT_GE(-v.x, 20 * force - 1e-3f) << "force " << force;
            EXPECT_LE(-v.x, 20 * force + 10 + 1e-3f) << "force " << force;
            EXPECT_NEAR(v.y, 0, 1e-3f);
            EXPECT_NEAR(v.z, 0, 1e-3f);
            EXPECT_TRUE(bodies[i]->transform().IsChildOf(createPoint->transform()));
        }
    }
}

// Coins are made under the create point, at the template's own place relative to it.
TEST_F(RollingCoinsTest, CoinsAreMadeAtTheTemplatesPlaceUnderTheCreatePoint) {
    createPoint->transform().SetPosition({5, 2, -3});
    SetField(*launcher, "Coins", 2);
    // No tick follows the launch, so the positions read below are the ones the coins were made at,
    // before physics could move them.
    creator->CreateCoins(0);
    std::vector<Rigidbody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    for (Rigidbody* b : bodies) {
        EXPECT_EQ(b->transform().Parent(), &createPoint->transform());
        // The create point (5, 2, -3) plus the template's (0, 0.5, 0) gives (5, 2.5, -3).
        EXPECT_TRUE(Approximately(b->transform().Position(), {5, 2.5f, -3}));
    }
}

// Expects normal speed until 0.01 s, a scale of 0.1 until 1.61 s, a rise that does not turn back
// until 2.51 s, then normal speed again. The boundaries are 0.01, then 1.6 s and 0.9 s further on.
TEST_F(RollingCoinsTest, SlowMotionTimelineRunsInRealTime) {
    SetField(*launcher, "Coins", 3);
    // The samples need the real clock: scaled time itself slows to a tenth after the launch and
    // would stretch the boundaries.
    double t0 = w.engine.time().realTime;
    creator->CreateCoins(1);
    std::vector<std::pair<double, float>> scales;
    while (w.engine.time().realTime - t0 < 3) {
        w.Tick();
        scales.push_back({w.engine.time().realTime - t0, Time::Scale()});
    }
    // One frame of slack (1/60 s) either side of each boundary.
    const double frame = 1.0 / 60 + 1e-6;
    // Starts at the slow-motion floor, the lowest value the rise can begin from. Samples inside
    // the slack around a boundary are not checked themselves but still update it.
    float previous = 0.1f;
    for (auto [t, scale] : scales) {
        if (t < 0.01) {
            EXPECT_EQ(scale, 1.0f) << t;
        } else if (t >= 0.01 + frame && t < 1.61 - frame) {
            EXPECT_FLOAT_EQ(scale, 0.1f) << t;
        } else if (t >= 1.61 + frame && t < 2.51 - frame) {
            EXPECT_GT(scale, 0.1f) << t;
            EXPECT_LT(scale, 1.0f) << t;
            EXPECT_GE(scale, previous) << t;
        } else if (t >= 2.51 + frame) {
            EXPECT_EQ(scale, 1.0f) << t;
        }
        previous = scale;
    }
}

TEST_F(RollingCoinsTest, CameraChasesTheLeadingCoinThenStaysOnceScored) {
    SetField(*launcher, "Coins", 5);
    creator->CreateCoins(1);
    for (int i = 0; i < 30; ++i) {
        w.Tick();
        // The coins run towards -x, so the leading one has the smallest x. It is asked for again
        // after each tick because a faster coin may have overtaken it.
        Rigidbody* lead = creator->FirstRollingObject();
        ASSERT_NE(lead, nullptr);
        for (Rigidbody* b : Bodies())
            EXPECT_LE(lead->transform().Position().x, b->transform().Position().x);
        // A chase rate of 1000 per second closes the whole gap in one frame.
        EXPECT_TRUE(Approximately(camera->transform().Position(),
                                  lead->transform().Position() + kCameraOffset));
    }
    // The thirty frames above make 0.5 s, so this reaches 6.5 s of real time. That is past the 4 s
    // scaled wait, which slow motion stretches to about 5.8 s.
    w.TickSeconds(6);
    EXPECT_FALSE(creator->Following());
    Vec3 still = camera->transform().Position();
    w.TickSeconds(0.5f);
    // Exact equality is meant: once following has stopped, even a tiny step of the camera would
    // fail here.
    EXPECT_EQ(camera->transform().Position(), still);
}

// The chase covers a share of the way set by real time: in slow motion it keeps its pace.
TEST_F(RollingCoinsTest, CameraChaseKeepsItsPaceInSlowMotion) {
    SetField(*creator, "_speed", 6.0f);  // 0.1 of the way per 1/60 s frame of real time
    SetField(*launcher, "Coins", 3);
    creator->CreateCoins(1);
    // Three frames are 0.05 s, past the 0.01 s of normal speed. The ten frames below end near 0.22
    // s, well before the scale starts to rise at 1.61 s.
    w.Tick(3);
    ASSERT_FLOAT_EQ(Time::Scale(), 0.1f);
    for (int i = 0; i < 10; ++i) {
        const Vec3 p = camera->transform().Position();
        w.Tick();
        // Read after the tick, while p was read before it, because the chase aims at where the
        // coin stands once the frame has moved it.
        const Vec3 q = creator->FirstRollingObject()->transform().Position() + kCameraOffset;
        // With scaled time the share would be 0.01 instead of 0.1, and the camera would fall short
        // of this point.
        EXPECT_LT(Distance(camera->transform().Position(), p + (q - p) * 0.1f), 1e-4f)
            << "frame " << i;
    }
}

// The multiplier pop-up rises 500 screen pixels over the leading coin, grows threefold and
// fades out.
TEST_F(RollingCoinsTest, PopUpRisesFiveHundredPixelsAndGrowsThreefold) {
    // Off the origin, the canvas tells a rise in screen pixels from one in canvas-local units.
    canvas->transform().SetPosition({40, 30, 0});
    SetField(*launcher, "Coins", 2);
    creator->CreateCoins(1);
    Text* popUp = nullptr;
    // Stops on the tick in which the pop-up appears, so that start and startScale below are its
    // first values. The limit of 1000 frames, about 16.7 s, keeps a missing pop-up from hanging
    // the test.
    for (int i = 0; i < 1000 && !popUp; ++i) {
        w.Tick();
        for (Transform* child : canvas->transform().Children())
            if (Text* t = child->gameObject().GetComponent<Text>())
                popUp = t;
    }
    ASSERT_NE(popUp, nullptr);
    Transform& t = popUp->transform();
    const Vec3 start = t.Position();
    const Vec3 startScale = t.LocalScale();
    const Vec3 lead =
        camera->WorldToScreenPoint(creator->FirstRollingObject()->transform().Position());
    // The lead's screen point is used with z set to 0, since the pop-up lies flat on the canvas.
    EXPECT_LT(Distance(start, {lead.x, lead.y, 0}), 1e-2f) << "over the leading coin";
    EXPECT_EQ(popUp->color.a, 1);
    // Half of a 1.5 s animation: 250 of 500 pixels and half the alpha. One frame moves it about
    // 5.6 pixels and takes 0.011 off the alpha, so both tolerances allow a little under two
    // frames.
    w.TickSeconds(0.75f);
    EXPECT_NEAR(t.Position().y - start.y, 250, 10);
    EXPECT_NEAR(popUp->color.a, 0.5f, 0.02f);
    // Brings the total to 1.55 s, just past the end, where the final values have to be met
    // closely. The pop-up must still exist then, as t refers to its transform.
    w.TickSeconds(0.8f);
    EXPECT_LT(Distance(t.Position(), start + Vec3{0, 500, 0}), 1e-2f);
    EXPECT_TRUE(Approximately(t.LocalScale(), startScale * 3.0f));
    EXPECT_EQ(popUp->color.a, 0);
    EXPECT_EQ(popUp->color.r, 0) << "black that only fades";
}

// The end is due 4 + 1.6 = 5.6 s after the launch in scaled time, so slow motion delays it in real
// time without changing this figure.
TEST_F(RollingCoinsTest, LeadingCoinsPlatformMultipliesAndTheLevelEndsAfterFourPlusOnePointSix) {
    SetField(*launcher, "Coins", 4);
    // The coin total is static and may already hold coins from earlier tests, so the difference is
    // what gets compared.
    int coinsBefore = LevelProgress::Coins();
    double launchedAt = Time::Now();
    creator->CreateCoins(1);
    w.TickSeconds(2);
    EXPECT_EQ(levelEnds, 0);
    // The limit is in scaled time too, and turns a level that does not end into a failed assertion
    // instead of an endless loop.
    while (levelEnds == 0 && Time::Now() - launchedAt < 10)
        w.Tick();
    ASSERT_EQ(levelEnds, 1);
    // Never earlier, and within a frame of scaled time after.
    EXPECT_GE(endedAt - launchedAt, 5.6 - 1e-6);
    EXPECT_LT(endedAt - launchedAt, 5.6 + 1.0 / 60);
    // The leading coin ran at least 80 units along -x: the platform at -100 is nearest.
    EXPECT_EQ(LevelProgress::Coins() - coinsBefore, 7);
    Text* popUp = nullptr;
    for (Transform* child : canvas->transform().Children())
        if (Text* t = child->gameObject().GetComponent<Text>())
            popUp = t;
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->text, "X7");
    EXPECT_EQ(popUp->color.r, 0);
    EXPECT_EQ(popUp->color.g, 0);
    EXPECT_EQ(popUp->color.b, 0);
}

// A blow struck before the last landing has fired the coins already: the landing then shows
// no hint asking for a blow.
TEST_F(RollingCoinsTest, BlowBeforeTheLastLandingKeepsTheHintAway) {
    launcher->Hit();
    w.TickSeconds(0.2f);
    EXPECT_FALSE(hint->ActiveSelf());
    // Raised by hand to stand for the last landing, which here comes after the blow.
    Raise(pig->OnLastCoinFinished);
    EXPECT_FALSE(hint->ActiveSelf());
    // The 4 s scaled wait ends about 5.8 s real after the launch, the level 1.6 s later.
    w.TickSeconds(9);
    EXPECT_FALSE(hint->ActiveSelf());
    // One end and not two: the late landing must not start a second finish.
    EXPECT_EQ(levelEnds, 1);
}

// Destroys first the chased coin and then the rest. The creator has to pass over dead handles,
// report no lead once none is left, and still bring the level to its end.
TEST_F(RollingCoinsTest, DestroyedChasedCoinIsSkipped) {
    SetField(*launcher, "Coins", 3);
    creator->CreateCoins(1);
    w.Tick(5);
    Rigidbody* lead = creator->FirstRollingObject();
    ASSERT_NE(lead, nullptr);
    w.scene().Destroy(&lead->gameObject());
    w.Tick();
    Rigidbody* next = creator->FirstRollingObject();
    ASSERT_NE(next, nullptr);
    // Compares addresses only; lead's object has been destroyed and must not be read through this
    // pointer any more.
    EXPECT_NE(next, lead);
    for (Rigidbody* b : Bodies())
        w.scene().Destroy(&b->gameObject());
    w.Tick();
    EXPECT_EQ(creator->FirstRollingObject(), nullptr);
    w.TickSeconds(9);
    EXPECT_EQ(levelEnds, 1);
}

// Too little score for a coin: no hint, no button, no launch; the level ends after the piggy
// bank's pause with nothing granted.
TEST_F(RollingCoinsTest, ScoreBelowTenEndsTheLevelAfterThePauseWithoutALaunch) {
    engine::LogCapture log;
    int coinsBefore = LevelProgress::Coins();
    // Seven points are below the ten that make a coin, so the payoff has nothing to launch.
    progress->SetScore(7);
    bool launched = false;
    launcher->OnFinalHitEvent.Add([&](float) { launched = true; });
    const double partTwoEnded = Time::Now();
    Raise(level->OnSecondPartEndedEvent);
    w.Tick();
    EXPECT_FALSE(hint->ActiveSelf());
    w.TickSeconds(3);
    EXPECT_EQ(levelEnds, 1);
    // Nothing is launched, so no slow motion starts and this limit on the scaled clock equals real
    // time.
    EXPECT_LT(endedAt - partTwoEnded, 1.5);
    EXPECT_FALSE(launched);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(log.Count("LevelEnd"), 1);
    EXPECT_TRUE(endPanel->ActiveSelf());
    EXPECT_EQ(LevelProgress::Coins(), coinsBefore);
}

// Builds the same scene with an empty platform list, so no multiplier can be found when the coins
// are scored.
struct NoPlatformTest : RollingCoinsTest {
    NoPlatformTest() : RollingCoinsTest({}) {}
};

TEST_F(NoPlatformTest, NoPlatformGrantsNothingButTheLevelEnds) {
    int coinsBefore = LevelProgress::Coins();
    SetField(*launcher, "Coins", 2);
    creator->CreateCoins(1);
    // The level ends about 7.4 s of real time after a launch, 5.8 s for the wait and 1.6 s more,
    // so nine seconds leave room to spare.
    w.TickSeconds(9);
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(LevelProgress::Coins(), coinsBefore);
    EXPECT_TRUE(endPanel->ActiveSelf());
}

}  // namespace
