// World and local placement under rotated, scaled parents; the Euler convention; handles.
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "support/World.h"

using namespace engine;
using testing_support::World;

// The position is read up through the parent and then written down through it, so both directions
// of the conversion must agree. The parent is moved, turned and scaled at once, since a step left
// out or done in the wrong order would land elsewhere.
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
    // The setter has to store the local value that undoes the parent. The world offset (4, 3, 2)
    // from the parent becomes local (-1, 1.5, 2), which TransformPoint must carry back to (5, 5,
    // 5).
    child->transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Approximately(
        parent->transform().TransformPoint(child->transform().LocalPosition()), Vec3(5, 5, 5)));
    // The parent's yaw of 90 has to be taken out of the stored local rotation, or the world
    // rotation would read back with that yaw added.
    Quat q = Quat::Euler(10, 20, 30);
    child->transform().SetRotation(q);
    EXPECT_TRUE(Approximately(child->transform().Rotation(), q));
}

// The second argument of SetParent decides what survives: true keeps the world placement and
// recomputes the local values, false keeps the local values and lets the object jump.
TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    World w;
    GameObject* a = w.Create("a");
    GameObject* b = w.Create("b");
    a->transform().SetPosition({10, 0, 0});
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(1, 1, 1)));
    // Under a, at x 10, b had the local position (-9, 1, 1). With no parent that same local value
    // is its world position.
    b->transform().SetParent(nullptr, false);
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(-9, 1, 1)));
    // A cycle is refused.
    a->transform().SetParent(&b->transform());
    // By now a is a child of b, so this call would close a loop and a walk up the parents would
    // never reach a root. It reports the refusal by returning false.
    EXPECT_FALSE(b->transform().SetParent(&a->transform()));
}

// The rotations are compared, not the numbers, because different angle triples can describe the
// same turn.
TEST(TransformTest, EulerAnglesReadBackAsSet) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 5, 180), Vec3(45, 0, 90)}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        EXPECT_TRUE(Approximately(Quat::Euler(back), Quat::Euler(e)))
            << e.x << "," << e.y << "," << e.z;
        // An x of 350 must not come back as -10.
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // z first, then x, then y: a point on +y turned by z 90 then y 90.
    Vec3 p = Quat::Euler(0, 90, 90) * Vec3(0, 1, 0);
    // z 90 takes +y to -x, then y 90 takes -x to +z. In the other order the point would end at
    // (-1, 0, 0).
    EXPECT_TRUE(Approximately(p, Vec3(0, 0, 1))) << p.x << "," << p.y << "," << p.z;
}

TEST(TransformTest, RectTransformPlacesInScreenPixels) {
    World w;
    GameObject* panel = w.CreateUI("panel");
    // The cast is unchecked and relies on CreateUI giving the object a RectTransform.
    auto& pr = static_cast<RectTransform&>(panel->transform());
    pr.anchorMin = {0, 0};
    pr.anchorMax = {1, 1};
    pr.sizeDelta = {0, 0};
    pr.SetAnchoredPosition({0, 0});
    GameObject* button = w.CreateUI("button", panel);
    auto& br = static_cast<RectTransform&>(button->transform());
    // Equal anchors leave no span to stretch over, so sizeDelta is the whole size here.
    br.anchorMin = br.anchorMax = {1, 0};  // bottom-right corner
    br.sizeDelta = {200, 100};
    br.pivot = {1, 0};
    br.SetAnchoredPosition({-10, 20});
    Rect r = br.ScreenRect();
    // The pivot sits 10 left of the right edge, at 1070, and the rect reaches 200 to its left, so
    // it starts at 870.
    EXPECT_FLOAT_EQ(r.x, 1080 - 10 - 200);
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.width, 200);
    // Position is the pivot point, not the left corner that ScreenRect gives as x.
    EXPECT_TRUE(Approximately(br.Position(), Vec3(1070, 20, 0)));
}

TEST(CurveTest, HermiteBetweenKeysClampedOutside) {
    Curve linear = Curve::Linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10);
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With zero slopes the value is 3t² - 2t³, at t = 0.25 that is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // smooth-step shape
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);
}

// Whole-number ranges leave the upper bound out, so 4 is the largest draw from (2, 5), while float
// ranges may reach theirs.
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
    // Equal bounds give the bound back, although the whole-number range is then empty.
    EXPECT_EQ(r.Range(3, 3), 3);
    // The same seed has to give the same first draw.
    Random a(42), b(42);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

namespace {
// The world placement rebuilt from the local values up the chain, with no cache involved.
glm::mat4 ChainMatrix(const Transform& t) {
    // Each parent is multiplied on the left, so the root's matrix is applied last.
    glm::mat4 m = t.LocalMatrix();
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

void ExpectWorldMatchesChain(const Transform& t, const std::string& step) {
    glm::mat4 m = ChainMatrix(t);
    Vec3 position{glm::vec3(m[3])};
    EXPECT_TRUE(Approximately(t.Position(), position)) << step;
    // w = 0 leaves the translation out of a direction, and normalising removes the stretch that
    // scale adds.
    Vec3 forward{glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)))};
    EXPECT_TRUE(Approximately(t.Forward(), forward)) << step;
    Vec3 local(0.5f, -1, 2);
    EXPECT_TRUE(
        Approximately(t.TransformPoint(local), Vec3(glm::vec3(m * glm::vec4(local.Glm(), 1)))))
        << step;
    EXPECT_TRUE(Approximately(t.InverseTransformPoint(position), Vec3())) << step;
}
}  // namespace

// World values are cached; every change above a transform must reach it, read warm or cold.
TEST(TransformTest, WorldPlacementFollowsEveryChangeUpTheChain) {
    World w;
    GameObject* root = w.Create("root");
    GameObject* middle = w.Create("middle", root);
    GameObject* leaf = w.Create("leaf", middle);
    GameObject* other = w.Create("other");
    Transform& t = leaf->transform();
    t.SetLocalPosition({0, 1, 2});
    other->transform().SetPosition({-4, 0, 1});
    other->transform().SetRotation(Quat::Euler(0, 0, 45));

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps run in order on one hierarchy, each starting from what the one before left behind,
    // so their order matters.
    const std::vector<Step> steps = {
        {"root moved",
         [&] {
             root->transform().SetLocalPosition({3, 0, 0});
         }},
        {"root turned", [&] { root->transform().SetLocalRotation(Quat::Euler(0, 90, 0)); }},
        {"middle scaled",
         [&] {
             middle->transform().SetLocalScale({2, 1, 3});
         }},
        {"root placed in world",
         [&] {
             root->transform().SetPositionAndRotation({1, 1, 1}, Quat::Euler(30, 0, 0));
         }},
        {"middle moved under another parent",
         [&] { middle->transform().SetParent(&other->transform(), false); }},
        {"other turned", [&] { other->transform().SetLocalRotation(Quat::Euler(10, 20, 30)); }},
        {"middle back to the root keeping its world place",
         [&] { middle->transform().SetParent(&root->transform(), true); }},
        {"middle made a root", [&] { middle->transform().SetParent(nullptr, false); }},
        {"middle under root again",
         [&] { middle->transform().SetParent(&root->transform(), false); }},
        {"leaf moved in world",
         [&] {
             t.SetPosition({7, 8, 9});
         }},
        {"root destroyed after middle left it",
         [&] {
             middle->transform().SetParent(nullptr, false);
             // This fills the leaf's cache while middle is already a root, so the deletion that
             // follows must not disturb it.
             t.Position();
             w.scene().Destroy(root);
             w.Tick();
         }},
        {"middle's parent destroyed after the reparent",
         [&] {
             GameObject* holder = w.Create("holder");
             holder->transform().SetLocalPosition({100, 0, 0});
             // The holder is marked for deletion first and takes middle as its child afterwards,
             // middle must still survive when the holder goes at the tick.
             w.scene().Destroy(holder);
             middle->transform().SetParent(&holder->transform(), false);
             t.Position();
             w.Tick();  // middle is left a root by the deletion
         }},
    };
    ExpectWorldMatchesChain(t, "start");
    for (const Step& s : steps) {
        t.Position();  // warm the cache before each change
        t.WorldToLocal();
        s.change();
        ExpectWorldMatchesChain(t, s.name);
    }
    EXPECT_EQ(middle->transform().Parent(), nullptr);
    // The other scales in the chain are 1, so the leaf shows just the scale middle was given.
    EXPECT_TRUE(Approximately(t.LossyScale(), Vec3(2, 1, 3)));
}
