#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Bodies.h"

namespace physics_test {
namespace {

constexpr glm::quat kUpright(1, 0, 0, 0);

// A small pile come to rest: two boxes stacked on a floor, a static trigger around the lower
// one, and a kinematic pusher parked beside them. One world skips its steps at rest, its twin
// steps every time; whatever is done to them afterwards must play out bit for bit alike.
struct RestingWorld {
    PhysicsWorld world;
    std::vector<BodyId> floor;
    BodyId lower, upper, trigger, pusher;
    std::vector<TriggerEnter> enters;
    std::vector<int> enterSteps;
    int steps = 0;

    explicit RestingWorld(bool skips) {
        world.SetSkipsQuietSteps(skips);
        floor = Floor(world, 6);
        lower = world.Add(Box(Motion::Dynamic, {-2.5f, 0.6f, 0}, {1, 1, 1}));
        upper = world.Add(Box(Motion::Dynamic, {-2.4f, 1.8f, 0.1f}, {0.8f, 0.8f, 0.8f}));
        trigger = world.Add(Trigger(Motion::Static, {-2.5f, 0.5f, 0}, {1.5f, 1.5f, 1.5f}));
        pusher = world.Add(Box(Motion::Kinematic, {-5.0f, 0.5f, 0}, {1, 1, 1}));
    }

    void Step() {
        world.Step(kStep);
        ++steps;
        for (const TriggerEnter& e : world.TriggerEnters()) {
            enters.push_back(e);
            enterSteps.push_back(steps);
        }
    }
    void StepFor(float seconds) {
        for (long i = std::lround(seconds / kStep); i > 0; --i)
            Step();
    }
};

bool SameBits(const Pose& a, const Pose& b) {
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

// Each world names its bodies as its own; slot for slot they are the same bodies.
BodyId InWorld(BodyId id, const PhysicsWorld& world) {
    return BodyId::Make(id.Index(), id.Generation(), world.Number());
}

void ExpectSameRun(const RestingWorld& skipping, const RestingWorld& stepping) {
    for (BodyId id : {skipping.lower, skipping.upper, skipping.pusher}) {
        EXPECT_TRUE(SameBits(skipping.world.GetPose(id),
                             stepping.world.GetPose(InWorld(id, stepping.world))));
        const glm::vec3 a = skipping.world.Velocity(id);
        const glm::vec3 b = stepping.world.Velocity(InWorld(id, stepping.world));
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
    ASSERT_EQ(skipping.enters.size(), stepping.enters.size());
    for (size_t i = 0; i < skipping.enters.size(); ++i) {
        EXPECT_EQ(InWorld(skipping.enters[i].trigger, stepping.world), stepping.enters[i].trigger);
        EXPECT_EQ(InWorld(skipping.enters[i].other, stepping.world), stepping.enters[i].other);
        EXPECT_EQ(skipping.enterSteps[i], stepping.enterSteps[i]);
    }
}

// What wakes or changes a world at rest, each done the same way to both twins.
struct Disturbance {
    std::string name;
    std::function<void(RestingWorld&)> apply;
    bool wakes;  // the pile moves afterwards
};

TEST(Rest, WorldAtRestSkipsStepsAndPlaysOnAsIfItHadStepped) {
    const std::vector<Disturbance> cases = {
        {"a velocity change on the upper box",
         [](RestingWorld& r) {
             r.world.AddVelocityChange(r.upper, {3, 2, 0});
         },
         true},
        {"a ball dropped onto the pile",
         [](RestingWorld& r) {
             r.world.Add(Ball({-2.4f, 3.5f, 0}, 0.3f));
         },
         true},
        {"the pusher driven into the pile",
         [](RestingWorld& r) {
             for (int i = 0; i < 40; ++i) {
                 const glm::vec3 p = r.world.GetPose(r.pusher).position + glm::vec3(0.05f, 0, 0);
                 r.world.MoveKinematic(r.pusher, p, kUpright);
                 r.Step();
             }
         },
         true},
        // Its velocity from the move lasts one step; the step after it is at rest again.
        {"the pusher moved once, away from the pile",
         [](RestingWorld& r) {
             r.world.MoveKinematic(r.pusher, {-6, 0.5f, 0}, kUpright);
         },
         false},
        // Bodies that come and go without waking the pile: one step finds their pairs.
        {"a wall put against the pile and a tile moved under it",
         [](RestingWorld& r) {
             r.world.Add(Box(Motion::Static, {-1.5f, 1, 0}, {1, 2, 2}));
             r.world.SetPose(r.floor[0], {0.5f, -0.5f, 0.2f}, kUpright);
             r.Step();
             r.world.Remove(r.floor[1]);
         },
         false},
        // A body put somewhere else wakes what it touched.
        {"the trigger moved off the pile and back",
         [](RestingWorld& r) {
             r.world.SetPose(r.trigger, {-2.5f, 5, 0}, kUpright);
             r.Step();
             r.world.SetPose(r.trigger, {-2.5f, 0.5f, 0}, kUpright);
         },
         true},
        {"the floor under the pile taken away",
         [](RestingWorld& r) {
             for (int tile : {2, 3, 4})
                 r.world.SetEnabled(r.floor[size_t(tile)], false);
         },
         true},
        {"the trigger's pairs forgotten",
         [](RestingWorld& r) {
             r.world.ForgetOverlap(r.trigger, r.lower);
             r.world.ForgetOverlap(r.trigger, r.upper);
         },
         false},
        {"gravity turned sideways",
         [](RestingWorld& r) {
             r.world.SetGravity({-9.8f, 0, 0});
         },
         false},
    };
    for (const Disturbance& c : cases) {
        SCOPED_TRACE(c.name);
        RestingWorld skipping(true), stepping(false);
        for (RestingWorld* r : {&skipping, &stepping})
            r->StepFor(8);
        // The pile went to sleep early on and the rest of the time was skipped.
        ASSERT_GT(skipping.world.SkippedSteps(), 100u);
        EXPECT_EQ(stepping.world.SkippedSteps(), 0u);
        const Pose restedAt = skipping.world.GetPose(skipping.upper);
        for (RestingWorld* r : {&skipping, &stepping}) {
            c.apply(*r);
            r->StepFor(4);
        }
        ExpectSameRun(skipping, stepping);
        EXPECT_EQ(!SameBits(restedAt, skipping.world.GetPose(skipping.upper)), c.wakes);
        // Whatever rested since, woken again it plays on from the same contacts.
        for (RestingWorld* r : {&skipping, &stepping}) {
            r->world.AddVelocityChange(r->upper, {-2, 3, 1});
            r->StepFor(3);
        }
        ExpectSameRun(skipping, stepping);
    }
}

// A forgotten pair is reported again although nothing moved: the step that finds it runs.
TEST(Rest, ForgottenOverlapIsReportedAgainInAWorldAtRest) {
    RestingWorld r(true);
    r.StepFor(8);
    const size_t before = r.enters.size();
    const size_t skipped = r.world.SkippedSteps();
    r.world.ForgetOverlap(r.trigger, r.lower);
    r.Step();
    ASSERT_EQ(r.enters.size(), before + 1);
    EXPECT_EQ(r.enters.back(), (TriggerEnter{r.trigger, r.lower}));
    // The step that found it left the world at rest: the ones after are skipped, and
    // nothing is reported twice.
    r.StepFor(1);
    EXPECT_EQ(r.enters.size(), before + 1);
    EXPECT_EQ(r.world.SkippedSteps(), skipped + 50);
}

// Moving bodies, and a tree broadphase (which reshapes itself every step), always step.
TEST(Rest, StepsWhileAnythingMovesAndWithTheTree) {
    PhysicsWorld rolling;
    Floor(rolling, 40, 0.0f);
    const BodyId ball = rolling.Add(Ball({-0.5f, 0.5f, 0}, 0.5f));
    rolling.SetVelocity(ball, {-2, 0, 0});
    StepFor(rolling, 4);
    EXPECT_EQ(rolling.SkippedSteps(), 0u);

    RestingWorld tree(true);
    tree.world.SetBroadphase(Broadphase::Tree);
    tree.StepFor(8);
    EXPECT_EQ(tree.world.SkippedSteps(), 0u);
}

}  // namespace
}  // namespace physics_test
