/*
 * Checks where a camera puts world points on the screen and which camera counts as the main one.
 * Each test fills its own World with real camera components and asks them directly, without
 * ticking. Screen y grows upwards and (540, 960) is the middle.
 */
#include "engine/scene3d/Camera.h"

#include <gtest/gtest.h>

#include "support/World.h"

namespace {

using engine::Vec3;

// The conversion the game uses to place UI over world objects, through a real camera object.
TEST(CameraWorldToScreen, APointStraightAheadIsTheScreenCentreAtItsDistance) {
    testing_support::World w;
    auto* camera = w.Create("Camera")->AddComponent<engine::Camera>();
    struct Case {
        Vec3 position;
        Vec3 euler;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 3, -8}, {15, 0, 0}},
        {{2, 5, 1}, {30, 60, 0}},
        {{-4, 1, 7}, {-20, 200, 10}},
    };
    for (const Case& c : cases) {
        camera->transform().SetPosition(c.position);
        camera->transform().SetEulerAngles(c.euler);
        Vec3 forward = camera->transform().Forward();
        float previousDepth = 0;
        // Moving along the view axis must change only z: at distance 5 the point is (540, 960, 5).
        // The distances rise so that each depth can be compared with the one before.
        for (float distance : {1.0f, 5.0f, 40.0f}) {
            Vec3 screen = camera->WorldToScreenPoint(c.position + forward * distance);
            EXPECT_NEAR(screen.x, 540, 0.05) << distance;
            EXPECT_NEAR(screen.y, 960, 0.05) << distance;
            EXPECT_NEAR(screen.z, distance, 1e-3) << distance;
            EXPECT_GT(screen.z, previousDepth);
            previousDepth = screen.z;
        }
        // Up and right in the camera's view are up and right on the screen.
        Vec3 ahead = c.position + forward * 5.0f;
        EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->transform().Up()).y, 960);
        EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->transform().Right()).x, 540);
    }
}

TEST(CameraWorldToScreen, TheMainCameraIsTheTaggedOne) {
    testing_support::World w;
    auto* first = w.Create("First")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), first);
    engine::GameObject* tagged = w.Create("Tagged");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), main);
    // Main must drop a disabled camera at once, tag or not, and fall back to the untagged one.
    main->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), first);
}

}  // namespace
