// World and local placement under rotated, scaled parents; the Euler convention; handles.
#include <gtest/gtest.h>

#include "support/World.h"

using namespace engine;
using testing_support::World;

TEST(TransformTest, WorldLocalRoundTripUnderRotatedScaledParent) {
    World w;
    GameObject* parent = w.Create("parent");
    GameObject* child = w.Create("child", parent);
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) to +x; scale 2 doubles the offset.
    EXPECT_TRUE(Approximately(child->transform().Position(), Vec3(3, 2, 3)));
    child->transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Approximately(
        parent->transform().TransformPoint(child->transform().LocalPosition()), Vec3(5, 5, 5)));
    Quat q = Quat::Euler(10, 20, 30);
    child->transform().SetRotation(q);
    EXPECT_TRUE(Approximately(child->transform().Rotation(), q));
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    World w;
    GameObject* a = w.Create("a");
    GameObject* b = w.Create("b");
    a->transform().SetPosition({10, 0, 0});
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(1, 1, 1)));
    b->transform().SetParent(nullptr, false);
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(-9, 1, 1)));
    // A cycle is refused.
    a->transform().SetParent(&b->transform());
    EXPECT_FALSE(b->transform().SetParent(&a->transform()));
}

TEST(TransformTest, EulerAnglesReadBackAsSet) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 5, 180), Vec3(45, 0, 90)}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        EXPECT_TRUE(Approximately(Quat::Euler(back), Quat::Euler(e)))
            << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // z first, then x, then y: a point on +y turned by z 90 then y 90.
    Vec3 p = Quat::Euler(0, 90, 90) * Vec3(0, 1, 0);
    EXPECT_TRUE(Approximately(p, Vec3(0, 0, 1))) << p.x << "," << p.y << "," << p.z;
}

TEST(TransformTest, RectTransformPlacesInScreenPixels) {
    World w;
    GameObject* panel = w.CreateUI("panel");
    auto& pr = static_cast<RectTransform&>(panel->transform());
    pr.anchorMin = {0, 0};
    pr.anchorMax = {1, 1};
    pr.sizeDelta = {0, 0};
    pr.SetAnchoredPosition({0, 0});
    GameObject* button = w.CreateUI("button", panel);
    auto& br = static_cast<RectTransform&>(button->transform());
    br.anchorMin = br.anchorMax = {1, 0};  // bottom-right corner
    br.sizeDelta = {200, 100};
    br.pivot = {1, 0};
    br.SetAnchoredPosition({-10, 20});
    Rect r = br.ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 1080 - 10 - 200);
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_TRUE(Approximately(br.Position(), Vec3(1070, 20, 0)));
}

TEST(CurveTest, HermiteBetweenKeysClampedOutside) {
    Curve linear = Curve::Linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10);
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // smooth-step shape
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
}

TEST(RandomTest, RangesFollowTheirBounds) {
    Random r(7);
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        float f = r.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        EXPECT_LE(r.InsideUnitSphere().Length(), 1.0001f);
        EXPECT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-4f);
        sawMax |= v == 4;
        sawMin |= v == 2;
    }
    EXPECT_TRUE(sawMax && sawMin);
    EXPECT_EQ(r.Range(3, 3), 3);
    Random a(42), b(42);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}
