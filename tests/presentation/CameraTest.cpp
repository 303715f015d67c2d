// Camera follow and shake across the phases of a level.
#include <gtest/gtest.h>

#include <vector>

#include "game/closing/FinalHitMechanism.h"
#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/CameraShake.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::CameraFollower;
using game::CameraShake;
using game::FinalHitMechanism;
using game::Hammer;
using game::LevelManager;
using testing_support::World;

namespace {

// The phase owners, bare: the tests raise their events as they would be raised in play.
struct Phases {
    Hammer* hammer = nullptr;
    LevelManager* level = nullptr;
    FinalHitMechanism* launcher = nullptr;
    void Build(World& w) {
        level = w.Create("Level")->AddComponent<LevelManager>();
        hammer = w.Create("Hammer")->AddComponent<Hammer>();
        launcher = w.Create("Launcher")->AddComponent<FinalHitMechanism>();
    }
};

struct CameraFollowerTest : ::testing::Test {
    World w;
    Phases phases;
    CameraFollower* follower = nullptr;
    Transform* target = nullptr;
    Transform* camera = nullptr;
    static constexpr float kMaxDistance = 8;

    CameraFollowerTest() {
        w.Build([&] {
            phases.Build(w);
            target = &w.Create("Target")->transform();
            target->SetPosition({0, 0, 0});
            GameObject* cam = w.Create("Camera");
            cam->transform().SetPosition({0, 3, -4});  // 5 units back from the target
            camera = &cam->transform();
            follower = cam->AddComponent<CameraFollower>();
            SetField(*follower, "_target", Handle<Transform>(target));
            SetField(*follower, "_speed", 50.0f);  // 1 per 0.02 s step: lands in one step
            SetField(*follower, "_maxDistance", kMaxDistance);
        });
        w.Tick();
    }
    Vec3 Normal() const { return Vec3{0, 3, -4} / 5.0f; }
    Vec3 Expected(float distance) const {
        return target->Position() + Vec3{0, 3, -4} + Normal() * distance;
    }
};

TEST_F(CameraFollowerTest, StaysStillInPartOneHoweverTheTargetMoves) {
    for (Vec3 p : {Vec3{10, 0, 0}, Vec3{-3, 7, 2}, Vec3{0, 0, 50}}) {
        target->SetPosition(p);
        w.Tick(5);
        EXPECT_EQ(camera->Position(), (Vec3{0, 3, -4}));
    }
}

TEST_F(CameraFollowerTest, FollowsFromPartTwoAndBacksOffPerBounceThenClosesIn) {
    Raise(phases.level->OnFirstPartEndedEvent);
    target->SetPosition({4, 0, 0});
    w.Tick(3);
    EXPECT_TRUE(Approximately(camera->Position(), Expected(0)));

    // Four bounces out of four, as the level reports them.
    for (float used : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Raise(phases.level->OnBouncedEvent, used);
        EXPECT_FLOAT_EQ(follower->Distance(), kMaxDistance * used);
        w.Tick(3);
        EXPECT_TRUE(Approximately(camera->Position(), Expected(kMaxDistance * used)));
    }
    Raise(phases.level->OnSecondPartEndedEvent);
    EXPECT_EQ(follower->Distance(), 1.0f);
    w.Tick(3);
    EXPECT_TRUE(Approximately(camera->Position(), Expected(1)));
}

// A spring for the level to charge; its verdicts do not matter here.
class Spring : public game::Hittable {
    ENGINE_COMPONENT(Spring)
public:
    void ApplyHammerHit(float) override {}
};

TEST(CameraFollowerLevel, FourBouncesOfTheLevelStepTheDistanceThenOneUnit) {
    World w;
    LevelManager* level = nullptr;
    CameraFollower* follower = nullptr;
    w.Build([&] {
        level = w.Create("Level")->AddComponent<LevelManager>();
        SetField(*level, "_bounceCountLeft", 4);
        w.Create("Hammer")->AddComponent<Hammer>();
        w.Create("Launcher")->AddComponent<FinalHitMechanism>();
        Transform* target = &w.Create("Target")->transform();
        GameObject* cam = w.Create("Camera");
        cam->transform().SetPosition({0, 3, -4});
        follower = cam->AddComponent<CameraFollower>();
        SetField(*follower, "_target", Handle<Transform>(target));
        SetField(*follower, "_maxDistance", 8.0f);
    });
    w.Tick();
    Raise(level->OnFirstPartEndedEvent);
    Spring* spring = w.Create("Spring")->AddComponent<Spring>();
    std::vector<float> distances;
    for (int i = 0; i < 4; ++i) {
        level->AddBounceCount(*spring);
        distances.push_back(follower->Distance());
    }
    // The last bounce gives the full distance and part two's end, raised right after it,
    // closes in to one unit.
    EXPECT_EQ(distances, (std::vector<float>{2, 4, 6, 1}));
}

TEST_F(CameraFollowerTest, ChasesAShareOfTheWayPerPhysicsStep) {
    SetField(*follower, "_speed", 10.0f);  // 0.2 of the remaining way per 0.02 s step
    Raise(phases.level->OnFirstPartEndedEvent);
    target->SetPosition({10, 0, 0});
    w.TickWith(0.02f);
    EXPECT_NEAR(camera->Position().x, 2.0f, 1e-4f);
    w.TickWith(0.02f);
    EXPECT_NEAR(camera->Position().x, 3.6f, 1e-4f);
}

// The follow point away from the origin, with the extra offset and the scene's own starting
// distance, which holds until the first bounce.
TEST(CameraFollowerPoint, TargetPlusStartOffsetPlusExtraPlusDistanceAlongTheNormal) {
    World w;
    LevelManager* level = nullptr;
    Transform* target = nullptr;
    Transform* camera = nullptr;
    w.Build([&] {
        level = w.Create("Level")->AddComponent<LevelManager>();
        w.Create("Hammer")->AddComponent<Hammer>();
        target = &w.Create("Target")->transform();
        target->SetPosition({2, 1, 5});
        GameObject* cam = w.Create("Camera");
        cam->transform().SetPosition({2, 4, 1});  // (0, 3, -4) from the target
        camera = &cam->transform();
        auto* follower = cam->AddComponent<CameraFollower>();
        SetField(*follower, "_target", Handle<Transform>(target));
        SetField(*follower, "_speed", 50.0f);
        SetField(*follower, "_distance", 2.0f);
        SetField(*follower, "_maxDistance", 8.0f);
        SetField(*follower, "_offsetAdd", Vec3{1, 0.5f, 0});
    });
    w.Tick();
    Raise(level->OnFirstPartEndedEvent);
    target->SetPosition({6, 1, 5});
    w.Tick(3);
    const Vec3 normal{0, 0.6f, -0.8f};
    EXPECT_TRUE(Approximately(camera->Position(),
                              Vec3{6, 1, 5} + Vec3{0, 3, -4} + Vec3{1, 0.5f, 0} + normal * 2.0f));
    Raise(level->OnBouncedEvent, 0.5f);
    w.Tick(3);
    EXPECT_TRUE(Approximately(camera->Position(),
                              Vec3{6, 1, 5} + Vec3{0, 3, -4} + Vec3{1, 0.5f, 0} + normal * 4.0f));
}

// Following moves on physics steps, which run on scaled time: a slowed clock slows it, a
// stopped one holds it, and frames shorter than a step share one step.
TEST_F(CameraFollowerTest, FollowsOnThePhysicsStepsOfScaledTime) {
    struct Case {
        const char* name;
        float frame, timeScale;
        int frames;
        float x;  // after those frames, with 0.2 of the way per step toward x = 10
    };
    const std::vector<Case> cases = {
        {"two frames of half a step", 0.01f, 1, 2, 2},
        {"half speed", 0.02f, 0.5f, 2, 2},
        {"clock stopped", 0.02f, 0, 5, 0},
        {"two steps in one frame", 0.04f, 1, 1, 3.6f},
    };
    SetField(*follower, "_speed", 10.0f);
    Raise(phases.level->OnFirstPartEndedEvent);
    target->SetPosition({10, 0, 0});
    for (const Case& c : cases) {
        camera->SetPosition({0, 3, -4});
        w.engine.time().fixedAccumulator = 0;
        w.engine.time().timeScale = c.timeScale;
        w.TickWith(c.frame, c.frames);
        EXPECT_NEAR(camera->Position().x, c.x, 1e-4f) << c.name;
    }
    w.engine.time().timeScale = 1;
}

TEST_F(CameraFollowerTest, BounceFractionIsClampedAndBouncesBeforePartTwoAreIgnored) {
    Raise(phases.level->OnBouncedEvent, 0.5f);  // not yet listening
    EXPECT_EQ(follower->Distance(), 0.0f);
    Raise(phases.level->OnFirstPartEndedEvent);
    Raise(phases.level->OnBouncedEvent, 1.5f);
    EXPECT_EQ(follower->Distance(), kMaxDistance);
    Raise(phases.level->OnBouncedEvent, -1.0f);
    EXPECT_EQ(follower->Distance(), 0.0f);
}

TEST_F(CameraFollowerTest, LetsGoAtTheFinalHit) {
    Raise(phases.level->OnFirstPartEndedEvent);
    Raise(phases.level->OnSecondPartEndedEvent);
    w.Tick(3);
    Raise(phases.launcher->OnFinalHitEvent, 0.7f);
    const Vec3 held = camera->Position();
    target->SetPosition({-20, 0, 0});
    w.Tick(10);
    EXPECT_EQ(camera->Position(), held);
}

// The follower listens to the launcher that is current when part two ends: in the level the
// launcher comes with what part two lays out, after the scene began.
struct FollowerLauncherWorld {
    World w;
    LevelManager* level = nullptr;
    Transform* target = nullptr;
    Transform* camera = nullptr;
    FinalHitMechanism* early = nullptr;

    explicit FollowerLauncherWorld(bool launcherAtStart) {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            w.Create("Hammer")->AddComponent<Hammer>();
            if (launcherAtStart)
                early = w.Create("Launcher")->AddComponent<FinalHitMechanism>();
            target = &w.Create("Target")->transform();
            GameObject* cam = w.Create("Camera");
            cam->transform().SetPosition({0, 3, -4});
            camera = &cam->transform();
            auto* follower = cam->AddComponent<CameraFollower>();
            SetField(*follower, "_target", Handle<Transform>(target));
            SetField(*follower, "_speed", 50.0f);
        });
        w.Tick();
        Raise(level->OnFirstPartEndedEvent);
    }
    FinalHitMechanism* LayOutLauncher() {
        FinalHitMechanism* launcher = nullptr;
        w.Build([&] { launcher = w.Create("PartTwoLauncher")->AddComponent<FinalHitMechanism>(); });
        w.Tick();
        return launcher;
    }
    // Whether the camera still goes after its target.
    bool Follows() {
        const Vec3 before = camera->Position();
        target->SetPosition(target->Position() + Vec3{-5, 0, 0});
        w.Tick(10);
        return camera->Position() != before;
    }
};

TEST(CameraFollowerLauncher, LetsGoAtTheHitOfALauncherLaidOutInPartTwo) {
    FollowerLauncherWorld f(false);
    FinalHitMechanism* launcher = f.LayOutLauncher();
    Raise(f.level->OnSecondPartEndedEvent);
    EXPECT_TRUE(f.Follows());
    Raise(launcher->OnFinalHitEvent, 1);
    EXPECT_FALSE(f.Follows());
}

TEST(CameraFollowerLauncher, ListensToTheCurrentLauncherNotTheOneOfTheStart) {
    FollowerLauncherWorld f(true);
    FinalHitMechanism* launcher = f.LayOutLauncher();
    Raise(f.level->OnSecondPartEndedEvent);
    Raise(f.early->OnFinalHitEvent, 1);
    EXPECT_TRUE(f.Follows()) << "the launcher of the start is no longer the current one";
    Raise(launcher->OnFinalHitEvent, 1);
    EXPECT_FALSE(f.Follows());
}

TEST(CameraFollowerLauncher, AFinalHitBeforePartTwoEndsIsNotHeard) {
    FollowerLauncherWorld f(true);
    Raise(f.early->OnFinalHitEvent, 1);
    EXPECT_TRUE(f.Follows());
    Raise(f.level->OnSecondPartEndedEvent);
    Raise(f.early->OnFinalHitEvent, 1);
    EXPECT_FALSE(f.Follows());
}

struct CameraShakeTest : ::testing::Test {
    World w;
    Phases phases;
    CameraShake* shake = nullptr;
    Transform* camera = nullptr;
    static constexpr Vec3 kRest{1, 2, 3};

    CameraShakeTest() : w(0.01f) {
        w.Build([&] {
            phases.Build(w);
            GameObject* cam = w.Create("Camera");
            cam->transform().SetLocalPosition(kRest);
            camera = &cam->transform();
            shake = cam->AddComponent<CameraShake>();
            SetField(*shake, "_failedShakeMinDuration", 0.1f);
            SetField(*shake, "_failedShakeMinMagnitude", 0.5f);
            SetField(*shake, "_failedShakeMaxDuration", 0.3f);
            SetField(*shake, "_failedShakeMaxMagnitude", 2.0f);
        });
        w.Tick();
    }

    struct Observed {
        int displacedFrames = 0;
        std::vector<float> sizes;  // every non-zero offset seen, per axis
        bool anyPositive = false;
    };
    // Follows the camera until it has been back at rest for a few frames.
    Observed Watch(int frames) {
        Observed o;
        for (int i = 0; i < frames; ++i) {
            const Vec3 d = camera->LocalPosition() - kRest;
            if (d != Vec3::Zero())
                o.displacedFrames = i + 1;
            for (float a : {d.x, d.y, d.z}) {
                if (a != 0)
                    o.sizes.push_back(a);
                o.anyPositive = o.anyPositive || a > 0;
            }
            w.Tick();
        }
        return o;
    }
};

TEST_F(CameraShakeTest, ForceSetsSizeAndLengthBetweenTheLimits) {
    struct Case {
        float force, magnitude, seconds;  // seconds of real time
        float timeScale = 1;
    };
    // Forces outside 0..1 are held to the limits. The length is in scaled time: at half speed
    // the longest shake lasts twice as long.
    for (Case c : {Case{0, 0.5f, 0.1f}, Case{1, 2.0f, 0.3f}, Case{0.5f, 1.25f, 0.2f},
                   Case{3, 2.0f, 0.3f}, Case{-1, 0.5f, 0.1f}, Case{1, 2.0f, 0.6f, 0.5f}}) {
        w.engine.time().timeScale = c.timeScale;
        Raise(phases.hammer->OnHammerFinalHitChargingEvent, c.force);
        Observed o = Watch(100);
        w.engine.time().timeScale = 1;
        ASSERT_FALSE(o.sizes.empty()) << c.force;
        for (float s : o.sizes)
            EXPECT_FLOAT_EQ(s, -c.magnitude) << c.force;
        // The last displaced frame falls within a frame of the shake's length.
        EXPECT_NEAR(o.displacedFrames * 0.01f, c.seconds, 0.0101f) << c.force;
        EXPECT_EQ(camera->LocalPosition(), kRest);
    }
}

TEST_F(CameraShakeTest, OffsetsAreNeverPositiveAndDirectionsChangeEachFrame) {
    Raise(phases.hammer->OnHammerFinalHitChargingEvent, 1);
    std::vector<Vec3> seen;
    for (int i = 0; i < 25; ++i) {
        const Vec3 d = camera->LocalPosition() - kRest;
        EXPECT_LE(d.x, 0);
        EXPECT_LE(d.y, 0);
        EXPECT_LE(d.z, 0);
        seen.push_back(d);
        w.Tick();
    }
    bool changed = false;
    for (size_t i = 1; i < seen.size(); ++i)
        changed = changed || seen[i] != seen[0];
    EXPECT_TRUE(changed);
}

TEST_F(CameraShakeTest, OverlappingShakesRestoreTheLatestRestPosition) {
    Raise(phases.hammer->OnHammerFinalHitChargingEvent, 1);
    w.Tick(3);
    // The second strike reads the displaced position as its rest: the latest reading wins.
    const Vec3 displaced = camera->LocalPosition();
    Raise(phases.hammer->OnHammerFinalHitChargingEvent, 0);
    w.Tick(60);
    EXPECT_EQ(camera->LocalPosition(), displaced);
}

TEST_F(CameraShakeTest, NoShakeAfterPartTwoEnds) {
    Raise(phases.level->OnSecondPartEndedEvent);
    Raise(phases.hammer->OnHammerFinalHitChargingEvent, 1);
    Observed o = Watch(40);
    EXPECT_TRUE(o.sizes.empty());
}

TEST_F(CameraShakeTest, AShakeUnderWayWhenPartTwoEndsRunsOut) {
    Raise(phases.hammer->OnHammerFinalHitChargingEvent, 1);
    w.Tick(2);
    Raise(phases.level->OnSecondPartEndedEvent);
    w.Tick(60);
    EXPECT_EQ(camera->LocalPosition(), kRest);
}

}  // namespace
