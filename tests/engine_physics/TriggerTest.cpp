#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Bodies.h"

namespace physics_test {
namespace {

// Collects every trigger entry of a run, with the step it was reported in.
struct Recorder {
    struct Entry {
        int step;
        TriggerEnter pair;
    };
    std::vector<Entry> entries;
    int step = 0;

    void Step(PhysicsWorld& world) {
        world.Step(kStep);
        ++step;
        for (const TriggerEnter& e : world.TriggerEnters()) {
            entries.push_back({step, e});
        }
    }
    int CountFor(BodyId trigger, BodyId other) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.pair == TriggerEnter{trigger, other};
        }
        return n;
    }
};

TEST(Trigger, KinematicBoxPassingThroughEntersOncePerPass) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId box = world.Add(Box(Motion::Kinematic, {-5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    // Over and back again at 5 m/s: the box overlaps the trigger for many steps on each pass.
    for (int dir : {+1, -1}) {
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 p = world.GetPose(box).position + glm::vec3(dir * 0.1f, 0, 0);
            world.MoveKinematic(box, p, glm::quat(1, 0, 0, 0));
            rec.Step(world);
        }
    }
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.CountFor(trigger, box), 2);
    // The box's edge crosses the trigger's (x = -1) at x = -1.25, reached on the 38th move;
    // the entry belongs to the step that made that move.
    EXPECT_EQ(rec.entries[0].step, 38);
    // On the way back its edge crosses x = +1 at x = +1.25, on the 38th move back.
    EXPECT_EQ(rec.entries[1].step, 100 + 38);
}

// A trigger that let a contact pass can have it back: a forgotten pair that still overlaps is
// reported again at the next step, and only that pair.
TEST(Trigger, AForgottenOverlapEntersAgainWhileItLasts) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId a = world.Add(Box(Motion::Static, {-0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}));
    const BodyId b = world.Add(Box(Motion::Static, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    rec.Step(world);
    rec.Step(world);
    world.ForgetOverlap(trigger, a);
    rec.Step(world);
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, a), 2);
    EXPECT_EQ(rec.CountFor(trigger, b), 1);
    EXPECT_EQ(rec.entries.back().step, 3);
    world.ForgetOverlap(a, trigger);  // either way round
    EXPECT_EQ(world.CheckTriggerNow(trigger), (std::vector<TriggerEnter>{{trigger, a}}));
}

TEST(Trigger, TwoBodiesEnteringInOneStepBothReport) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId a = world.Add(Box(Motion::Static, {-5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    const BodyId b = world.Add(Box(Motion::Kinematic, {5, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    rec.Step(world);
    world.SetPose(a, {-0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    world.MoveKinematic(b, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    rec.Step(world);
    rec.Step(world);
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.CountFor(trigger, a), 1);
    EXPECT_EQ(rec.CountFor(trigger, b), 1);
    EXPECT_EQ(rec.entries[0].step, 2);
    EXPECT_EQ(rec.entries[1].step, 2);
}

TEST(Trigger, OverlapPresentWhenAddedReportsOnFirstStep) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId inside = world.Add(Box(Motion::Static, {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, inside), 1);
    EXPECT_EQ(rec.entries.size(), 1u);

    // Added later, already overlapping: reported in the next step and only then.
    const BodyId late = world.Add(Box(Motion::Kinematic, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}));
    rec.Step(world);
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, late), 1);
    EXPECT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries.back().step, 2);
}

// Bullet on its own never pairs two static or kinematic objects; triggers depend on those.
struct MotionPair {
    const char* name;
    Motion trigger;
    Motion collider;
};

void PrintTo(const MotionPair& p, std::ostream* os) {
    *os << p.name;
}

class TriggerMotionPairs : public testing::TestWithParam<MotionPair> {};

TEST_P(TriggerMotionPairs, ColliderMovedInIsSeen) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    const BodyId trigger = world.Add(Trigger(GetParam().trigger, {0, 0, 0}, {2, 2, 2}));
    const BodyId collider = world.Add(Box(GetParam().collider, {-5, 0, 0}, {1, 1, 1}));
    Recorder rec;
    for (int i = 0; i < 3; ++i) {
        rec.Step(world);
    }
    if (GetParam().collider == Motion::Kinematic) {
        world.MoveKinematic(collider, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    } else {
        world.SetPose(collider, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    }
    rec.Step(world);
    rec.Step(world);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].pair, (TriggerEnter{trigger, collider}));
    EXPECT_EQ(rec.entries[0].step, 4);
}

INSTANTIATE_TEST_SUITE_P(
    AllMotions, TriggerMotionPairs,
    testing::Values(MotionPair{"StaticTriggerStaticCollider", Motion::Static, Motion::Static},
                    MotionPair{"StaticTriggerKinematicCollider", Motion::Static, Motion::Kinematic},
                    MotionPair{"KinematicTriggerStaticCollider", Motion::Kinematic, Motion::Static},
                    MotionPair{"KinematicTriggerKinematicCollider", Motion::Kinematic,
                               Motion::Kinematic},
                    MotionPair{"StaticTriggerDynamicCollider", Motion::Static, Motion::Dynamic},
                    MotionPair{"DynamicTriggerStaticCollider", Motion::Dynamic, Motion::Static}),
    [](const testing::TestParamInfo<MotionPair>& info) { return std::string(info.param.name); });

// A step leaves out the bounds of what cannot have moved: static bodies at rest, and balls
// asleep. Whatever is moved after resting a long while is met where it went, in either
// broadphase: a sleeping ball teleported into a trigger, a resting trigger put over a sleeping
// ball, and a resting floor taken from under a sleeping ball into a trigger further down.
struct RestedMove {
    const char* name;
    Broadphase broadphase;
    int move;  // 0: the ball, 1: the trigger, 2: the floor
};

void PrintTo(const RestedMove& m, std::ostream* os) {
    *os << m.name;
}

class MovedAfterRest : public testing::TestWithParam<RestedMove> {};

TEST_P(MovedAfterRest, IsMetWhereItWent) {
    PhysicsWorld world;
    world.SetBroadphase(GetParam().broadphase);
    const BodyId floor = world.Add(Box(Motion::Static, {0, -0.5f, 0}, {4, 1, 4}));
    const BodyId ball = world.Add(Ball({0, 0.5f, 0}));
    const BodyId trigger = world.Add(Trigger(Motion::Static, {10, 0, 0}, {2, 2, 2}));
    const BodyId low = world.Add(Trigger(Motion::Static, {0, -20, 0}, {4, 2, 4}));
    Recorder rec;
    for (int i = 0; i < 200; ++i) {  // four seconds: long enough to fall asleep
        rec.Step(world);
    }
    ASSERT_TRUE(rec.entries.empty());
    switch (GetParam().move) {
        case 0:
            world.SetPose(ball, {10, 0, 0}, glm::quat(1, 0, 0, 0));
            break;
        case 1:
            world.SetPose(trigger, {0, 1.2f, 0}, glm::quat(1, 0, 0, 0));
            break;
        default:
            world.SetPose(floor, {50, -0.5f, 0}, glm::quat(1, 0, 0, 0));
            break;
    }
    for (int i = 0; i < 150; ++i) {
        rec.Step(world);
    }
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].pair, (TriggerEnter{GetParam().move == 2 ? low : trigger, ball}));
    if (GetParam().move < 2) {
        EXPECT_EQ(rec.entries[0].step, 201);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedAfterRest,
    testing::Values(RestedMove{"SleepingBallIntoTriggerSweep", Broadphase::SweepAndPrune, 0},
                    RestedMove{"SleepingBallIntoTriggerTree", Broadphase::Tree, 0},
                    RestedMove{"TriggerOverSleepingBallSweep", Broadphase::SweepAndPrune, 1},
                    RestedMove{"TriggerOverSleepingBallTree", Broadphase::Tree, 1},
                    RestedMove{"FloorFromUnderSleepingBallSweep", Broadphase::SweepAndPrune, 2},
                    RestedMove{"FloorFromUnderSleepingBallTree", Broadphase::Tree, 2}),
    [](const testing::TestParamInfo<RestedMove>& info) { return std::string(info.param.name); });

// Bounding boxes, and Bullet's contact points, reach a little beyond the shapes; only shapes
// that really overlap make an entry.
struct Placement {
    const char* name;
    glm::vec3 ballCentre;
    bool overlaps;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class TriggerShapes : public testing::TestWithParam<Placement> {};

TEST_P(TriggerShapes, OnlyRealOverlapEnters) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    BodyDesc ball = Ball({-9, 0, 0}, 0.5f);
    ball.motion = Motion::Static;
    const BodyId near = world.Add(ball);
    world.Step(kStep);
    world.SetPose(near, GetParam().ballCentre, glm::quat(1, 0, 0, 0));
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        world.Step(kStep);
        for (const TriggerEnter& e : world.TriggerEnters()) {
            seen += e == TriggerEnter{trigger, near};
        }
    }
    EXPECT_EQ(seen, GetParam().overlaps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, TriggerShapes,
                         testing::Values(Placement{"OffTheCorner7cm", {1.4f, 1.4f, 0}, false},
                                         Placement{"OffTheFace1cm", {1.51f, 0, 0}, false},
                                         Placement{"IntoTheFace1cm", {1.49f, 0, 0}, true},
                                         Placement{"IntoTheCorner", {1.3f, 1.3f, 0}, true},
                                         Placement{"WhollyInside", {0, 0, 0}, true}),
                         [](const testing::TestParamInfo<Placement>& info) {
                             return std::string(info.param.name);
                         });

TEST(Trigger, PushesNothingAndSeesWhatFallsThrough) {
    PhysicsWorld world;
    const BodyId slab = world.Add(Trigger(Motion::Static, {0, 0, 0}, {4, 1, 4}));
    const BodyId ball = world.Add(Ball({0, 2, 0}, 0.25f));
    Recorder rec;
    for (int i = 0; i < 75; ++i) {
        rec.Step(world);
    }
    // 1.5 s of free fall from 2 m ends near y = -9, far below the slab.
    EXPECT_LT(world.GetPose(ball).position.y, -5.0f);
    EXPECT_EQ(rec.CountFor(slab, ball), 1);
    EXPECT_EQ(rec.entries.size(), 1u);
}

TEST(Trigger, CompoundBodyEntersOnceWithShapesAtTheirCentres) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {3, 0, 0}, {2, 2, 2}));
    BodyDesc pair;
    pair.motion = Motion::Kinematic;
    pair.position = {0, 0, 0};
    pair.shapes.push_back(ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {2.5f, 0, 0}));
    pair.shapes.push_back(ShapeDesc::Sphere(0.25f, {3.5f, 0, 0}));
    const BodyId body = world.Add(pair);
    // A body whose origin is off to the side: only its offset shapes overlap the trigger.
    const BodyId lone = world.Add(Box(Motion::Static, {3, 5, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    rec.Step(world);
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, body), 1);
    EXPECT_EQ(rec.entries.size(), 1u);

    // Turned half a circle about y, both shapes swing to x < 0, away from the trigger.
    world.MoveKinematic(body, {0, 0, 0}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    rec.Step(world);
    world.MoveKinematic(body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, body), 2);
    EXPECT_EQ(rec.CountFor(trigger, lone), 0);
}

TEST(Trigger, TwoTriggersReportEachOther) {
    PhysicsWorld world;
    const BodyId a = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId b = world.Add(Trigger(Motion::Kinematic, {1, 0, 0}, {2, 2, 2}));
    Recorder rec;
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(a, b), 1);
    EXPECT_EQ(rec.CountFor(b, a), 1);
    EXPECT_EQ(rec.entries.size(), 2u);
}

TEST(Trigger, DisabledBodiesAreNotReportedAndReenterWhenSwitchedOn) {
    PhysicsWorld world;
    const BodyId trigger = world.Add(Trigger(Motion::Static, {0, 0, 0}, {2, 2, 2}));
    const BodyId box = world.Add(Box(Motion::Kinematic, {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    Recorder rec;
    rec.Step(world);
    ASSERT_EQ(rec.CountFor(trigger, box), 1);

    world.SetEnabled(box, false);
    EXPECT_TRUE(world.IsValid(box));
    EXPECT_FALSE(world.IsEnabled(box));
    // Moved out and back in while off: nothing, since it is not in the world.
    world.MoveKinematic(box, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    rec.Step(world);
    world.MoveKinematic(box, {0.2f, 0, 0}, glm::quat(1, 0, 0, 0));
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, box), 1);

    // Switched on inside the trigger: a new entry, as if it had just arrived.
    world.SetEnabled(box, true);
    rec.Step(world);
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, box), 2);
    EXPECT_FLOAT_EQ(world.GetPose(box).position.x, 0.2f);

    // Off and on again between two steps still counts as leaving and coming back.
    world.SetEnabled(box, false);
    world.SetEnabled(box, true);
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, box), 3);

    // A switched-off trigger reports nothing either.
    world.SetEnabled(trigger, false);
    const BodyId other = world.Add(Box(Motion::Static, {0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    rec.Step(world);
    EXPECT_EQ(rec.CountFor(trigger, other), 0);
    EXPECT_EQ(rec.entries.size(), 3u);
}

}  // namespace
}  // namespace physics_test
