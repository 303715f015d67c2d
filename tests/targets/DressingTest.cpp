// Scene dressing: random switching on of scenery, random and steady rotation, stretching to the
// ground, decals on missed strikes, chips after every strike, and the camera's random sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/scene3d/Camera.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/targets/BeatTargetAction.h"
#include "game/targets/CameraRandomColor.h"
#include "game/targets/RandomEnable.h"
#include "game/targets/RandomRotation.h"
#include "game/targets/Rotation.h"
#include "game/targets/ScaleToGround.h"
#include "game/targets/WoodDecal.h"
#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {

// Switches on RandomEnable over `count` objects (all on in the scene data) with the given
// bounds and a seed; returns how many end up on.
int CountSwitchedOn(int count, int min, int max, uint64_t seed) {
    // Each call gets a world of its own, so the count depends on the arguments alone and no state
    // passes from one seed to the next.
    World w;
    w.engine.Seed(seed);  // before the build: streams are taken on waking
    std::vector<Handle<GameObject>> objects;
    w.Build([&] {
        for (int i = 0; i < count; ++i)
            objects.push_back(w.Create("Bush" + std::to_string(i)));
        auto* enable = w.Create("Bushes")->AddComponent<game::RandomEnable>();
        // Set inside the build, so the list and both bounds are in place when the component wakes.
        SetField(*enable, "_objects", objects);
        SetField(*enable, "_minEnableCount", min);
        SetField(*enable, "_maxEnableCount", max);
    });
    w.Tick();
    int on = 0;
    for (auto& o : objects)
        on += o->ActiveSelf() ? 1 : 0;
    return on;
}

// Compares the set of counts seen over 40 seeds with the set of counts allowed. Equality checks
// both ways: a count outside the set fails, and so does an allowed one that no seed drew.
TEST(DressingTest, RandomEnableSwitchesOnADrawnNumberOfDistinctObjects) {
    struct Case {
        const char* name;
        int objects, min, max;
        std::set<int> possible;
    };
    // Bounds past the list are kept to its size, so the draw always ends.
    const std::vector<Case> cases = {
        {"upper bound excluded", 5, 2, 4, {2, 3}},
        {"equal bounds at the list size", 5, 5, 5, {5}},
        {"zero switches every one off", 5, 0, 0, {0}},
        {"bounds above the list", 3, 4, 9, {3}},
        {"max above the list", 3, 1, 9, {1, 2}},
        {"empty list", 0, 1, 3, {0}},
    };
    // The upper bound is cut to the list size first and is still excluded after that. With 3
    // objects and bounds 1 and 9 the draw runs from 1 up to but not including 3, giving 1 or 2.
    // With bounds 4 and 9 both become 3, and equal bounds give exactly that number.
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 40; ++seed)
            seen.insert(CountSwitchedOn(c.objects, c.min, c.max, seed));
        EXPECT_EQ(seen, c.possible) << c.name;
    }
}

TEST(DressingTest, RandomEnableAddedInCodeTakesTheChildrenAsCandidates) {
    // The _objects field is left unset here, which is what makes the component turn to its
    // children. They are created before the component, so they already exist when it wakes.
    World w;
    GameObject* parent = w.Create("Rocks");
    for (int i = 0; i < 3; ++i)
        w.Create("Rock" + std::to_string(i), parent);
    game::RandomEnable* enable = nullptr;
    w.Build([&] {
        enable = parent->AddComponent<game::RandomEnable>();
        // Three out of three leaves nothing to chance, so this test needs no seed.
        SetField(*enable, "_minEnableCount", 3);
        SetField(*enable, "_maxEnableCount", 3);
    });
    // Switched off after the build and before the first frame, so the check below passes only if
    // the component itself switches them on during the tick.
    for (Transform* child : parent->transform().Children())
        child->gameObject().SetActive(false);
    w.Tick();
    for (Transform* child : parent->transform().Children())
        EXPECT_TRUE(child->gameObject().ActiveSelf()) << child->gameObject().name;
}

// The new y scale is the old one plus ten times the world height. The scale starts at 2, so a base
// at 0.25 with the post 0.25 above it gives 2 + 10 * 0.5 = 7, and a height of -0.1 gives 2 - 1 =
// 1.
TEST(DressingTest, ScaleToGroundAddsTenTimesTheWorldHeightToTheYScale) {
    struct Case {
        float parentY, localY;
        float expectedY;
    };
    // The world height counts, wherever it comes from.
    for (const Case& c :
         std::vector<Case>{{0, 0, 2}, {0, 0.5f, 7}, {0.25f, 0.25f, 7}, {0, -0.1f, 1}}) {
        World w;
        GameObject* post = nullptr;
        w.Build([&] {
            GameObject* base = w.Create("Base");
            base->transform().SetPosition({0, c.parentY, 0});
            post = w.Create("Post", base);
            post->transform().SetLocalPosition({3, c.localY, 0});
            post->transform().SetLocalScale({4, 2, 6});
            // The component sits on a separate object, so the height and the scale must come from
            // the transform in its field and not from its own.
            auto* stretch = w.Create("Stretch")->AddComponent<game::ScaleToGround>();
            SetField(*stretch, "_groundToScale", Handle<Transform>(&post->transform()));
        });
        // Three frames would expose a stretch that repeats: at height 0.5 the scale would reach 17
        // instead of staying at 7.
        w.Tick(3);  // once, when the scene begins
        Vec3 s = post->transform().LocalScale();
        EXPECT_NEAR(s.y, c.expectedY, 1e-5f) << c.parentY << " + " << c.localY;
        EXPECT_FLOAT_EQ(s.x, 4);
        EXPECT_FLOAT_EQ(s.z, 6);
    }
}

// With speed 1 about y the object turns one degree a frame, whatever the frame lasts. One second
// is 60 frames in the first world and 120 in the second, hence 60 and 120 degrees. One frame too
// many would miss by a whole degree, far more than the tolerance.
TEST(DressingTest, RotationTurnsPerFrameSoAFasterFrameRateTurnsFurther) {
    auto turnedAfterOneSecond = [](float frameDelta) {
        World w(frameDelta);
        GameObject* fan = nullptr;
        w.Build([&] {
            fan = w.Create("Fan");
            auto* r = fan->AddComponent<game::Rotation>();
            SetField(*r, "_direction", Vec3{0, 1, 0});
            SetField(*r, "_speed", 1.0f);
        });
        w.TickSeconds(1.0f);
        return fan->transform().LocalEulerAngles().y;
    };
    EXPECT_NEAR(turnedAfterOneSecond(1.0f / 60), 60, 0.01f);
    EXPECT_NEAR(turnedAfterOneSecond(1.0f / 120), 120, 0.01f);
}

TEST(DressingTest, RandomRotationTurnsOnlyTheWeightedAxes) {
    // Whole degrees, so that tiny differences between seeds do not count as different angles.
    std::set<int> angles;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        World w;
        w.engine.Seed(seed);  // before the build: streams are taken on waking
        GameObject* stone = nullptr;
        w.Build([&] {
            stone = w.Create("Stone");
            SetField(*stone->AddComponent<game::RandomRotation>(), "_direction", Vec3{0, 0, 1});
        });
        w.Tick();
        Quat q = stone->transform().LocalRotation();
        // A turn about z alone leaves the object's forward axis where it was.
        EXPECT_TRUE(Approximately(q * Vec3::Forward(), Vec3::Forward())) << seed;
        angles.insert(static_cast<int>(Angle(q, Quat::Identity())));
    }
    // Asks only for some variety among the 20 seeds, so two stones may share an angle. A fixed
    // turn would leave a single entry.
    EXPECT_GT(angles.size(), 5u);
}

// Records every blow it is dealt, like any hittable would be judged.
class StubHittable : public game::Hittable {
    ENGINE_COMPONENT(StubHittable)
public:
    // One entry per blow, so the size tells how many strikes reached the nail.
    std::vector<float> forces;
    void ApplyHammerHit(float hammerForce) override { forces.push_back(hammerForce); }
};

// A hammer with the two reactive pieces of dressing around it.
struct StrikeScene : ::testing::Test {
    // Owns everything the pointers below refer to; they are valid only as long as this world
    // lives.
    World w;
    game::Hammer* hammer = nullptr;
    GameObject* decalTemplate = nullptr;
    Transform* spawnTarget = nullptr;
    Transform* spawnParent = nullptr;
    ParticleSystem* decalChips = nullptr;
    ParticleSystem* strikeChips = nullptr;
    StubHittable* nail = nullptr;

    StrikeScene() {
        // Made among the engine's templates and not in the scene, before the build that hands it
        // to the decal component. Its 45 degree turn lets a test recognise the rotation a copy
        // should keep.
        decalTemplate = w.engine.templates().CreateObject("Decal");
        decalTemplate->transform().SetRotation(Quat::Euler(0, 45, 0));
        w.Build([&] {
            hammer = w.Create("Hammer")->AddComponent<game::Hammer>();
            SetField(*hammer, "_maxForceTime", 0.5f);
            // The tests wait 0.25 s or 0.5 s after a strike, both longer than this, so the reset
            // has come round by then.
            SetField(*hammer, "_forceResetTime", 0.2f);
            spawnTarget = &w.Create("DecalPoint")->transform();
            spawnTarget->SetPosition({1, 0.5f, 2});
            spawnParent = &w.Create("Board")->transform();
            // The board is lowered and tilted on purpose: a decal placed in the parent's local
            // space would end up visibly away from the spawn target.
            spawnParent->SetPosition({0, -3, 0});
            spawnParent->SetRotation(Quat::Euler(0, 0, 30));
            // Two separate particle systems, so the chips of a missed swing and those of every
            // strike are counted apart.
            decalChips = w.Create("DecalChips")->AddComponent<ParticleSystem>();
            strikeChips = w.Create("StrikeChips")->AddComponent<ParticleSystem>();
            auto* decal = w.Create("Decals")->AddComponent<game::WoodDecal>();
            SetField(*decal, "_decals", std::vector<TemplateRef>{{"decal", decalTemplate}});
            SetField(*decal, "_spawnTarget", Handle<Transform>(spawnTarget));
            SetField(*decal, "_spawnParent", Handle<Transform>(spawnParent));
            SetField(*decal, "_shepkiParticle", Handle<ParticleSystem>(decalChips));
            auto* beat = w.Create("Beat")->AddComponent<game::BeatTargetAction>();
            SetField(*beat, "_shepkiPS", Handle<ParticleSystem>(strikeChips));
            nail = w.Create("Nail")->AddComponent<StubHittable>();
        });
        w.Tick();
    }
    // A release, then the bottom of the swing, where the swing asks for the miss judgement.
    void Swing(bool strikesTheNail) {
        w.Tap(3);
        // Reports the contact directly, without relying on physics to bring hammer and nail
        // together. It must come before DefaultHit, which would otherwise judge the swing a miss.
        if (strikesTheNail)
            hammer->OnTriggerEnter(*nail);
        hammer->DefaultHit();
    }
    // Nothing else is parented to the board, so its children are exactly the decals.
    int DecalCount() const { return spawnParent->ChildCount(); }
};

TEST_F(StrikeScene, OnlyAMissedSwingLeavesADecal) {
    Swing(true);
    // Confirms that the blow landed, so the missing decal is due to the hit.
    EXPECT_EQ(nail->forces.size(), 1u);
    EXPECT_EQ(DecalCount(), 0);
    EXPECT_EQ(decalChips->PlayCount(), 0);

    // Without this wait the flag of the first swing would still stand, and the miss that follows
    // would leave no decal.
    w.TickSeconds(0.5f);  // the reset clears the hit flag
    Swing(false);
    // Stops the test here if there is no decal, as the next line reads the first child.
    ASSERT_EQ(DecalCount(), 1);
    Transform* decal = spawnParent->GetChild(0);
    // Position and rotation are compared in world space: the place comes from the spawn target and
    // the turn from the template, neither changed by the tilted parent.
    EXPECT_TRUE(Approximately(decal->Position(), spawnTarget->Position()));
    EXPECT_TRUE(Approximately(decal->Rotation(), Quat::Euler(0, 45, 0)));
    EXPECT_EQ(decalChips->PlayCount(), 1);

    w.TickSeconds(0.5f);
    Swing(false);
    EXPECT_EQ(DecalCount(), 2);  // decals stay
}

// No contact is reported and DefaultHit is not called by the test, so the chips here need only the
// release and the reset that follows it.
TEST_F(StrikeScene, EveryStrikeThrowsChipsWhenTheResetComesRound) {
    w.Tap(2);
    // Still zero just after the release, since the 0.2 s reset time has not passed yet.
    EXPECT_EQ(strikeChips->PlayCount(), 0);
    w.TickSeconds(0.25f);
    EXPECT_EQ(strikeChips->PlayCount(), 1);
    w.Tap(2);
    w.TickSeconds(0.25f);
    EXPECT_EQ(strikeChips->PlayCount(), 2);
}

TEST(DressingTest, CameraTakesARandomListedColourOrKeepsItsOwn) {
    const std::vector<Rgba> sky = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Holds the red, green and blue parts as a vector, which has the ordering a set needs. Alpha
    // can be left out because it is 1 in every listed colour.
    std::set<std::vector<float>> picked;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        World w;
        w.engine.Seed(seed);  // before the build: streams are taken on waking
        Camera* camera = nullptr;
        w.Build([&] {
            GameObject* o = w.Create("Camera");
            camera = o->AddComponent<Camera>();
            SetField(*o->AddComponent<game::CameraRandomColor>(), "_colors", sky);
        });
        w.Tick();
        Rgba c = camera->backgroundColor;
        EXPECT_NE(std::find(sky.begin(), sky.end(), c), sky.end()) << seed;
        picked.insert({c.r, c.g, c.b});
    }
    // Each pick was found in the list above, so equal sizes mean that every colour came up at
    // least once in the 30 seeds.
    EXPECT_EQ(picked.size(), sky.size());

    // The second half leaves _colors unset, so there is nothing to draw from and the camera must
    // keep its background.
    World w;
    Camera* camera = nullptr;
    w.Build([&] {
        GameObject* o = w.Create("Camera");
        camera = o->AddComponent<Camera>();
        o->AddComponent<game::CameraRandomColor>();
    });
    // Read before the first frame, so the comparison shows whether that frame changed the colour.
    Rgba own = camera->backgroundColor;
    w.Tick();
    EXPECT_EQ(camera->backgroundColor, own);
}

}  // namespace
