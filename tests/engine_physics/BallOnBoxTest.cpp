// Balls on boxes take Bullet's direct sphere-box test rather than its general convex one; the
// contact must come out the same whichever body the pair lists first and however the box turns.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "Bodies.h"

namespace {

using namespace physics_test;

struct BallOnBoxCase {
    const char* name;
    bool boxFirst;
    float tiltDegrees;  // about z
};
void PrintTo(const BallOnBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BallOnBox : public testing::TestWithParam<BallOnBoxCase> {};

TEST_P(BallOnBox, RestsOnTheSurfaceAndNeverSinksIn) {
    const BallOnBoxCase& c = GetParam();
    PhysicsWorld world;
    const float radius = 0.3f;
    // The size is the full extent, so an untilted box has its top at y = 0. Its 10 m either side
    // of the centre leave the ball room to roll.
    BodyDesc box = Box(Motion::Static, {0, -0.5f, 0}, {20, 1, 4});
    box.rotation = glm::angleAxis(glm::radians(c.tiltDegrees), glm::vec3(0, 0, 1));
    // The ball starts just clear of the surface: by 0.05 when level, and at 10 degrees by 0.85 *
    // cos(10°) - 0.5 - 0.3, about 0.037.
    BodyDesc ballDesc = Ball({0, radius + 0.05f, 0}, radius);
    ballDesc.rollingFriction = 0.02f;
    BodyId ball;
    // The ball's id is kept in both branches, since the order of adding is all that differs.
    if (c.boxFirst) {
        world.Add(box);
        ball = world.Add(ballDesc);
    } else {
        ball = world.Add(ballDesc);
        world.Add(box);
    }
    const glm::vec3 up = box.rotation * glm::vec3(0, 1, 0);
    // The box turns about its centre, not its top, so the top's midpoint is turned first and then
    // moved to the centre.
    const glm::vec3 surfacePoint = box.rotation * glm::vec3(0, 0.5f, 0) + glm::vec3(0, -0.5f, 0);
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        // Distance along the surface normal, which stays comparable wherever on the slope the ball
        // has rolled.
        const float height = glm::dot(world.GetPose(ball).position - surfacePoint, up);
        ASSERT_GT(height, radius - 0.02f) << "step " << i;
    }
    const float height = glm::dot(world.GetPose(ball).position - surfacePoint, up);
    EXPECT_NEAR(height, radius, 0.01f);
    if (c.tiltDegrees != 0) {
        // A positive turn about z lifts the +x end, so downhill is towards -x.
        EXPECT_LT(world.GetPose(ball).position.x, -0.5f);  // rolled down the slope
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BallOnBox,
                         testing::Values(BallOnBoxCase{"BoxFirst", true, 0},
                                         BallOnBoxCase{"BallFirst", false, 0},
                                         BallOnBoxCase{"TiltedBoxFirst", true, 10},
                                         BallOnBoxCase{"TiltedBallFirst", false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
