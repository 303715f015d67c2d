/*
 * Checks that WorldToScreen, ScreenToWorld and Projection describe the same camera on a 1080 x
 * 1920 logical screen. Most points are chosen in camera space and carried into the world by the
 * pose's rotation, then its position, so the right screen answer is known by hand. A screen point
 * holds logical pixels in x and y, with y growing upwards, and depth in world units in z.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {
namespace {

constexpr float Fov = 60.0f;
constexpr float Near = 0.3f;
constexpr float Far = 100.0f;

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
};

// In a quaternion product the right factor applies first, so the last pose rolls about its own
// forward axis and then turns; the roll leaves the viewing direction alone.
const Pose Poses[] = {
    {"identity", {0, 0, 0}, glm::quat(1, 0, 0, 0)},
    {"moved and pitched down",
     {2, 5, -10},
     glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0))},
    {"turned and rolled",
     {-3, 1, 4},
     glm::angleAxis(glm::radians(-70.0f), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 0, 1))},
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraMath, PointStraightAheadMapsToTheScreenCentreAtItsDistance) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        for (float distance : {0.5f, 5.0f, 80.0f}) {
            const glm::vec3 point = pose.position + pose.rotation * glm::vec3(0, 0, distance);
            ExpectNear(WorldToScreen(point, pose.position, pose.rotation, Fov, Near, Far),
                       {540, 960, distance}, 1e-2f);
        }
    }
}

TEST(CameraMath, DepthIsDistanceAlongForwardNotToTheCamera) {
    const Pose& pose = Poses[2];
    // The straight-line distance would be sqrt(9 + 4 + 100), about 10.63, so expecting 10 tells
    // the two meanings of depth apart.
    const glm::vec3 offAxis = pose.position + pose.rotation * glm::vec3(3, -2, 10);
    EXPECT_NEAR(WorldToScreen(offAxis, pose.position, pose.rotation, Fov, Near, Far).z, 10.0f,
                1e-4f);
    // A point behind the camera keeps a negative depth, which is how the round trip test below
    // knows to skip it.
    const glm::vec3 behind = pose.position + pose.rotation * glm::vec3(0, 0, -4);
    EXPECT_LT(WorldToScreen(behind, pose.position, pose.rotation, Fov, Near, Far).z, 0.0f);
}

// The world is left-handed: from a camera looking along +z, +x is on the right and +y is up,
// and a camera turned +90 degrees about y looks along +x.
TEST(CameraMath, AxesFollowTheLeftHandedWorld) {
    const glm::quat identity(1, 0, 0, 0);
    const glm::vec3 origin(0.0f);
    EXPECT_GT(WorldToScreen({1, 0, 5}, origin, identity, Fov, Near, Far).x, 540.0f);
    EXPECT_GT(WorldToScreen({0, 1, 5}, origin, identity, Fov, Near, Far).y, 960.0f);
    // This turn carries +z onto +x, so the point (7, 0, 0) lies straight ahead at depth 7.
    const glm::quat turnedRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    ExpectNear(WorldToScreen({7, 0, 0}, origin, turnedRight, Fov, Near, Far), {540, 960, 7}, 1e-2f);
    // A positive angle about x tips the view below the horizon, so a point level with the camera
    // appears above the centre.
    const glm::quat pitchedDown = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    EXPECT_GT(WorldToScreen({0, 0, 5}, origin, pitchedDown, Fov, Near, Far).y, 960.0f);
}

// The vertical field of view spans the screen height; the horizontal follows the aspect.
TEST(CameraMath, FieldOfViewEdgesMapToScreenEdges) {
    const glm::quat identity(1, 0, 0, 0);
    // tan(30 degrees) is about 0.577, so at depth 12 the top edge is about 6.93 up and the right
    // edge 6.93 * 0.5625, about 3.90, across.
    const float halfTan = std::tan(glm::radians(Fov * 0.5f));
    const float depth = 12.0f;
    const glm::vec3 top = WorldToScreen({0, halfTan * depth, depth}, {}, identity, Fov, Near, Far);
    EXPECT_NEAR(top.y, 1920.0f, 0.05f);
    const glm::vec3 right = WorldToScreen({halfTan * depth * 1080.0f / 1920.0f, 0, depth}, {},
                                          identity, Fov, Near, Far);
    EXPECT_NEAR(right.x, 1080.0f, 0.05f);
}

TEST(CameraMath, ScreenToWorldUndoesWorldToScreen) {
    const glm::vec3 screenPoints[] = {
        {0, 0, 1}, {1080, 1920, 50}, {300, 1500, 7.5f}, {540, 960, 0.3f}};
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        for (const glm::vec3& s : screenPoints) {
            const glm::vec3 world = ScreenToWorld(s, pose.position, pose.rotation, Fov, Near, Far);
            ExpectNear(WorldToScreen(world, pose.position, pose.rotation, Fov, Near, Far), s,
                       2e-2f);
        }
        // This fixed point is ahead of the first two poses but about 4.6 units behind the third,
        // where the depth check skips it; the other point sits at depth 9 for every pose, so each
        // one is tested at least once.
        const glm::vec3 world(1.5f, -2.0f, 3.0f);
        const glm::vec3 ahead = pose.position + pose.rotation * glm::vec3(1.5f, -2.0f, 9.0f);
        for (const glm::vec3& p : {world, ahead}) {
            const glm::vec3 s = WorldToScreen(p, pose.position, pose.rotation, Fov, Near, Far);
            if (s.z > 0.0f) {
                ExpectNear(ScreenToWorld(s, pose.position, pose.rotation, Fov, Near, Far), p,
                           1e-3f);
            }
        }
    }
}

// What the GPU clips must agree with the conversions: near lands on depth -1, far on +1.
TEST(CameraMath, ProjectionMapsNearAndFarToTheClipRange) {
    const glm::mat4 projection = Projection(Fov, 1080.0f / 1920.0f, Near, Far);
    for (auto [depth, ndcZ] : {std::pair{Near, -1.0f}, std::pair{Far, 1.0f}}) {
        const glm::vec4 clip = projection * glm::vec4(0, 0, depth, 1);
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f);
    }
}

}  // namespace
}  // namespace engine::render
