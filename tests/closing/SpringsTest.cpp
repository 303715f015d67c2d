// Part two's springs: the row and its prices, the slide, the squeeze that asks for a jump, the
// jump itself, and the score check that may refuse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene3d/TextMesh.h"
#include "game/closing/BounceHittable.h"
#include "game/closing/HammerOffset.h"
#include "game/closing/PartTwoMain.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::BounceHittable;
using game::Hammer;
using game::HammerOffset;
using game::LevelManager;
using game::LevelProgress;
using game::PartTwoMain;
using testing_support::World;

namespace {

// Plays part two without part one: raising the first part's end event makes PartTwoMain build a
// row of springs under an inactive parent and slide it to its target. A hit on a spring squeezes
// its coil, and at the end of the squeeze the score decides whether the hammer jumps one slot. A
// jump that starts is charged and counted by the level, whose bounce event the fixture records.
// The tests step through these phases with the durations below, so a changed duration moves the
// checks along with it.
constexpr Vec3 kRowStart{0, 0, 4};
constexpr Vec3 kOffset{0, 0, 2};
constexpr Vec3 kTarget{0, 0, 1};
constexpr float kSlide = 0.5f;
constexpr float kSqueeze = 0.2f;
constexpr float kJump = 0.4f;
constexpr float kJumpHeight = 3;

// 0 at both ends, 1 in the middle.
Curve Arch() {
    return Curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
}

struct SpringsTest : ::testing::Test {
    // Frames of 0.01 s make the squeeze 20 frames, the jump 40 and the slide 50, so the tests can
    // stop close to a phase boundary.
    World w{0.01f};
    LevelManager* level = nullptr;
    LevelProgress* progress = nullptr;
    PartTwoMain* partTwo = nullptr;
    HammerOffset* offset = nullptr;
    Transform* row = nullptr;
    Transform* jumper = nullptr;
    // The value passed with each bounce event, in order: the share of bounces used so far, such as
    // 1/3 after the first of three.
    std::vector<float> bounces;

    explicit SpringsTest(int bounceCount = 3) {
        GameObject* spring = w.engine.templates().CreateObject("Spring");
        GameObject* coil = w.engine.templates().CreateObject("Coil", &spring->transform());
        GameObject* label = w.engine.templates().CreateObject("Label", &spring->transform());
        label->AddComponent<TextMesh>();
        auto* bounce = spring->AddComponent<BounceHittable>();
        // This points at the template's own coil. Each built spring has to end up with its own
        // child here, which the squeeze test checks by reading the coil of a spring in the row.
        SetField(*bounce, "_toScrew", Handle<Transform>(&coil->transform()));
        SetField(*bounce, "_duration", kSqueeze);
        // The curve gives the coil's y scale, from 1 down to 0.5, so halfway through the squeeze
        // it stands at 0.75.
        SetField(*bounce, "_springCurve", Curve::Linear(0, 1, 1, 0.5f));
        SetField(*bounce, "_amountScore", Handle<TextMesh>(label->GetComponent<TextMesh>()));
        GameObject* finalPoint = w.engine.templates().CreateObject("FinalPoint");
        // The row stands square whatever the templates' own turn.
        spring->transform().SetRotation(Quat::Euler(0, 45, 0));
        finalPoint->transform().SetRotation(Quat::Euler(0, 0, 30));

        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            SetField(*level, "_bounceCountLeft", bounceCount);
            progress = w.Create("Progress")->AddComponent<LevelProgress>();
            w.Create("Hammer")->AddComponent<Hammer>();
            GameObject* rowObject = w.Create("Row");
            rowObject->transform().SetPosition(kRowStart);
            // Inactive until part two starts, so the row test can see that starting it is what
            // shows the row.
            rowObject->SetActive(false);
            row = &rowObject->transform();
            partTwo = w.Create("PartTwo")->AddComponent<PartTwoMain>();
            SetField(*partTwo, "_prefab", TemplateRef{"Spring", spring});
            SetField(*partTwo, "_offset", kOffset);
            SetField(*partTwo, "_parent", Handle<Transform>(row));
            SetField(*partTwo, "_finalHitPoint", TemplateRef{"FinalPoint", finalPoint});
            SetField(*partTwo, "_targetPos", kTarget);
            SetField(*partTwo, "_duration", kSlide);
            jumper = &w.Create("HammerRoot")->transform();
            offset = w.Create("Offset")->AddComponent<HammerOffset>();
            SetField(*offset, "_jumpAnim", Arch());
            SetField(*offset, "_totalDuration", kJump);
            SetField(*offset, "_targetTransform", Handle<Transform>(jumper));
            // The same z as the distance between slots, so one jump carries the hammer exactly one
            // slot on.
            SetField(*offset, "_zPos", kOffset.z);
            SetField(*offset, "_yPos", kJumpHeight);
        });
        level->OnBouncedEvent.Add([this](float t) { bounces.push_back(t); });
        w.Tick();
    }
    // The springs in slot order. The final point is also a child of the row but has no
    // BounceHittable, so it drops out here and is reached by its index, GetChild(3).
    std::vector<BounceHittable*> Springs() const {
        std::vector<BounceHittable*> out;
        for (Transform* child : row->Children())
            if (auto* b = child->gameObject().GetComponent<BounceHittable>())
                out.push_back(b);
        return out;
    }
    // Raises the event directly, so no test has to play through part one first.
    void StartPartTwo() { Raise(level->OnFirstPartEndedEvent); }
};

TEST_F(SpringsTest, ThreeBouncesBuildThreePricedSpringsAndTheFinalPointAtSlotThree) {
    StartPartTwo();
    EXPECT_TRUE(row->gameObject().ActiveSelf());
    // Three springs and the final point, which takes the slot after the last spring.
    ASSERT_EQ(row->ChildCount(), 4);
    std::vector<BounceHittable*> springs = Springs();
    ASSERT_EQ(springs.size(), 3u);
    // A spring costs 8 times its slot index, and the label puts a minus before the price even when
    // it is zero.
    const std::vector<std::string> texts = {"-0", "-8", "-16"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(springs[i]->Score(), 8 * i);
        EXPECT_EQ(
            springs[i]->transform().Find("Label")->gameObject().GetComponent<TextMesh>()->text,
            texts[i]);
        // No tick has passed since the start, so the row is still at z 4 and the springs stand at
        // 4, 6 and 8.
        EXPECT_EQ(springs[i]->transform().Position(), kRowStart + kOffset * float(i));
        EXPECT_TRUE(Approximately(springs[i]->transform().Rotation(), Quat::Identity()));
    }
    Transform* last = row->GetChild(3);
    EXPECT_EQ(last->gameObject().GetComponent<BounceHittable>(), nullptr);
    EXPECT_EQ(last->Position(), kRowStart + kOffset * 3.0f);
    EXPECT_TRUE(Approximately(last->Rotation(), Quat::Identity()));
}

TEST_F(SpringsTest, SlotsRideWithTheRowAsItSlides) {
    StartPartTwo();
    w.TickSeconds(kSlide / 2);
    Vec3 mid = row->Position();
    EXPECT_GT(mid.z, kTarget.z);
    EXPECT_LT(mid.z, kRowStart.z);
    // GetPos follows the row's present position. A slot place stored when the row was built would
    // be wrong as soon as the slide starts.
    EXPECT_EQ(partTwo->GetPos(2), mid + kOffset * 2.0f);
    // Together with the first half this makes 0.75 s, past the 0.5 s slide, so the row must rest
    // exactly on its target.
    w.TickSeconds(kSlide);
    EXPECT_EQ(row->Position(), kTarget);
    std::vector<BounceHittable*> springs = Springs();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            Approximately(springs[i]->transform().Position(), kTarget + kOffset * float(i)));
    EXPECT_TRUE(Approximately(row->GetChild(3)->Position(), kTarget + kOffset * 3.0f));
}

TEST_F(SpringsTest, SqueezeThenJumpOneSlotAndCountTheBounce) {
    progress->SetScore(20);
    StartPartTwo();
    BounceHittable* spring = Springs()[1];
    Transform* coil = spring->transform().Find("Coil");
    // A weak hit squeezes just as far as the full hits of 1 in the other tests: the coil still
    // ends at 0.5.
    spring->ApplyHammerHit(0.1f);
    w.TickSeconds(kSqueeze / 2);
    // One frame changes the scale by 0.025, so the tolerance covers two frames.
    EXPECT_NEAR(coil->LocalScale().y, 0.75f, 0.05f);
    EXPECT_EQ(coil->LocalScale().x, 1);
    EXPECT_EQ(coil->LocalScale().z, 1);
    // Halfway through the squeeze nothing may be charged yet, since the jump follows only when the
    // squeeze is over.
    EXPECT_TRUE(bounces.empty());
    w.TickSeconds(kSqueeze / 2 + 0.01f);
    // The jump began and was paid for: 20 - 8.
    ASSERT_EQ(bounces.size(), 1u);
    // One of three bounces is used. The value is the share done, not the share left.
    EXPECT_FLOAT_EQ(bounces[0], 1.0f / 3);
    EXPECT_EQ(progress->Score(), 12);
    EXPECT_EQ(level->BounceCountLeft(), 2);
    EXPECT_EQ(coil->LocalScale(), (Vec3{1, 0.5f, 1}));
    EXPECT_TRUE(offset->Animating());
    // The jump has already run for about one frame, so this stops near its middle, where the arch
    // peaks at kJumpHeight.
    w.TickSeconds(kJump / 2 - 0.01f);
    EXPECT_NEAR(jumper->Position().y, kJumpHeight, 0.2f);
    w.TickSeconds(kJump / 2 + 0.02f);
    EXPECT_FALSE(offset->Animating());
    EXPECT_TRUE(Approximately(jumper->Position(), {0, 0, kOffset.z}));
}

// The bounce is charged once the jump is under way: its listeners see the hammer already
// lifted off at the jump's first point and a jump in progress.
TEST_F(SpringsTest, BounceIsCountedAfterTheJumpHasBegun) {
    // Starts half-way up, so the jump's first point differs from where the hammer stood.
    SetField(*offset, "_jumpAnim", Curve::Linear(0, 0.5f, 1, 0));
    progress->SetScore(20);
    StartPartTwo();
    // No point of this jump is below 0, so -1 would show that the listener did not run.
    float heightAtBounce = -1;
    bool jumpingAtBounce = false;
    level->OnBouncedEvent.Add([&](float) {
        heightAtBounce = jumper->Position().y;
        jumpingAtBounce = offset->Animating();
    });
    Springs()[1]->ApplyHammerHit(1);
    w.TickSeconds(kSqueeze + 0.005f);
    ASSERT_EQ(bounces.size(), 1u);
    // The curve starts at 0.5, so the first point is 0.5 * 3 = 1.5 high. A height of 0 would mean
    // the bounce was counted before the hammer was moved.
    EXPECT_FLOAT_EQ(heightAtBounce, kJumpHeight * 0.5f);
    EXPECT_TRUE(jumpingAtBounce);
}

// Landed, the same spring struck again jumps again and charges its price again.
TEST_F(SpringsTest, SpringStruckAgainAfterLandingBouncesAgainAtTheSamePrice) {
    progress->SetScore(30);
    StartPartTwo();
    BounceHittable* spring = Springs()[1];
    spring->ApplyHammerHit(1);
    // 0.65 s covers the 0.2 s squeeze and the 0.4 s jump, so the second hit finds the hammer
    // landed and is not dropped.
    w.TickSeconds(kSqueeze + kJump + 0.05f);
    ASSERT_FALSE(offset->Animating());
    EXPECT_EQ(progress->Score(), 22);
    spring->ApplyHammerHit(1);
    w.TickSeconds(kSqueeze + kJump + 0.05f);
    EXPECT_EQ(progress->Score(), 14);
    ASSERT_EQ(bounces.size(), 2u);
    EXPECT_FLOAT_EQ(bounces[1], 2.0f / 3);
    EXPECT_EQ(level->BounceCountLeft(), 1);
    EXPECT_TRUE(Approximately(jumper->Position(), {0, 0, kOffset.z * 2}));
}

// The jump leaves from wherever the hammer stands in the world and moves along world z only.
TEST_F(SpringsTest, JumpLeavesFromWhereTheHammerStands) {
    GameObject* holder = w.Create("Holder");
    holder->transform().SetPosition({0, 1, 0});
    // Under a moved parent, local and world positions differ. A jump that read the local place and
    // wrote it as a world one would land at y 1 instead of 2.
    jumper->SetParent(&holder->transform(), false);
    jumper->SetLocalPosition({1, 1, 5});  // world (1, 2, 5)
    progress->SetScore(20);
    StartPartTwo();
    // The first spring costs nothing, so the score plays no part in this test.
    Springs()[0]->ApplyHammerHit(1);
    w.TickSeconds(kSqueeze + 0.005f);
    ASSERT_TRUE(offset->Animating());
    w.TickSeconds(kJump / 2 - 0.005f);
    EXPECT_NEAR(jumper->Position().x, 1, 1e-4f);
    EXPECT_NEAR(jumper->Position().y, 2 + kJumpHeight, 0.2f);
    EXPECT_NEAR(jumper->Position().z, 5 + kOffset.z / 2, 0.1f);
    w.TickSeconds(kJump / 2 + 0.02f);
    ASSERT_FALSE(offset->Animating());
    EXPECT_TRUE(Approximately(jumper->Position(), {1, 2, 5 + kOffset.z}));
}

TEST_F(SpringsTest, ScoreThatCannotPayLogsCantAndMovesNothing) {
    LogCapture log;
    // The second spring costs 8, so 5 points cannot pay for it.
    progress->SetScore(5);
    StartPartTwo();
    Springs()[1]->ApplyHammerHit(1);
    w.TickSeconds(kSqueeze + 0.05f);
    EXPECT_EQ(log.Count("Cant"), 1);
    EXPECT_TRUE(bounces.empty());
    EXPECT_EQ(level->BounceCountLeft(), 3);
    EXPECT_EQ(jumper->Position(), Vec3{});
    EXPECT_FALSE(offset->Animating());
    EXPECT_EQ(progress->Score(), 5);
}

TEST_F(SpringsTest, SpringReachedDuringAJumpConsultsTheScoreButAddsNoBounce) {
    LogCapture log;
    // The first spring is free, so all 10 points remain when the other two are struck: enough for
    // 8, too few for 16.
    progress->SetScore(10);
    StartPartTwo();
    std::vector<BounceHittable*> springs = Springs();
    springs[0]->ApplyHammerHit(1);
    w.TickSeconds(kSqueeze + 0.01f);
    ASSERT_EQ(bounces.size(), 1u);
    ASSERT_TRUE(offset->Animating());
    // Affordable: dropped without a bounce. Too dear (16 > 10): still asked, so "Cant".
    springs[1]->ApplyHammerHit(1);
    springs[2]->ApplyHammerHit(1);
    // The second squeeze ends about 0.42 s in, while the jump begun at 0.2 s runs until about 0.6
    // s. Both springs therefore ask while the hammer is in the air.
    w.TickSeconds(kSqueeze + 0.01f);
    ASSERT_TRUE(offset->Animating());
    EXPECT_EQ(bounces.size(), 1u);
    EXPECT_EQ(level->BounceCountLeft(), 2);
    EXPECT_EQ(log.Count("Cant"), 1);
}

TEST_F(SpringsTest, LastBounceEndsPartTwoOverTheFinalPoint) {
    progress->SetScore(100);
    int ended = 0;
    level->OnSecondPartEndedEvent.Add([&] { ++ended; });
    StartPartTwo();
    // Lets the slide finish first, so the hits fall on a row at rest.
    w.TickSeconds(kSlide + 0.05f);
    for (BounceHittable* spring : Springs()) {
        spring->ApplyHammerHit(1);
        // Each jump must land before the next spring is struck, or that bounce would be dropped
        // and part two would not end.
        w.TickSeconds(kSqueeze + kJump + 0.05f);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(progress->Score(), 100 - 0 - 8 - 16);
    // Three jumps of 2 take the hammer from z 0 to 6.
    EXPECT_TRUE(Approximately(jumper->Position(), {0, 0, kOffset.z * 3}));
    EXPECT_TRUE(Approximately(row->GetChild(3)->Position(), kTarget + kOffset * 3.0f));
}

// A level with no bounces to give, the smallest row that can be built.
struct NoBounceTest : SpringsTest {
    NoBounceTest() : SpringsTest(0) {}
};

TEST_F(NoBounceTest, NoBounceBuildsOnlyTheFinalPointAtTheRoot) {
    StartPartTwo();
    ASSERT_EQ(row->ChildCount(), 1);
    // With no springs before it the final point takes slot 0, which is the row's own position.
    EXPECT_EQ(row->GetChild(0)->Position(), kRowStart);
}

}  // namespace
