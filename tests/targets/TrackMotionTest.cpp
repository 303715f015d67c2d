// The track in motion: blocks chained from the first tap, the mover's speed and final run.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/targets/Block.h"
#include "game/targets/BlockMover.h"
#include "game/targets/BlockSpawner.h"
#include "support/RaiseEvent.h"

using testing_support::Raise;
using namespace engine;
using namespace targets_test;
using game::Block;
using game::BlockSpawner;
using testing_support::World;

namespace {

// Puts a level manager, a track that already holds one block and a spawner into a scene. The tests
// then raise the level's events by hand and judge the chain by the track's children.
struct BlockSpawnerTest : ::testing::Test {
    // An eighth of a second is exact in binary, so four frames add up to exactly the 0.5 s spawn
    // time that Build sets.
    World w{0.125f};
    game::LevelManager* level = nullptr;
    GameObject* track = nullptr;
    BlockSpawner* spawner = nullptr;

    // A block whose connection point lies 6 m ahead of it.
    static Block* WithConnection(GameObject* object, GameObject* connection) {
        // The offset is local to the block, so a chain starting at z 0 continues at 6 and 12.
        connection->transform().SetLocalPosition({0, 0, 6});
        Block* block = object->AddComponent<Block>();
        block->ConnectionTransform = &connection->transform();
        return block;
    }
    void Build(std::vector<TemplateRef> blocks) {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<game::LevelManager>();
            track = w.Create("Track");
            // The first block is itself a child of the track, so the child count is 1 before
            // anything has spawned.
            GameObject* first = w.Create("First", track);
            Block* firstBlock = WithConnection(first, w.Create("Connection", first));
            spawner = w.Create("Blocks")->AddComponent<BlockSpawner>();
            SetField(*spawner, "_blockPrefabs", blocks);
            SetField(*spawner, "_baseParent", Handle<Transform>(&track->transform()));
            SetField(*spawner, "_spawnTime", 0.5f);
            SetField(*spawner, "_lastBlock", Handle<Block>(firstBlock));
        });
        // One frame lets the scene begin before a test raises an event.
        w.Tick();
    }
    TemplateRef BlockTemplate(const std::string& name) {
        GameObject* t = MakeTemplate(w, name);
        // The connection is a child of the template, so each spawned block brings its own point
        // for the next one to join.
        WithConnection(t, w.engine.templates().CreateObject("Connection", &t->transform()));
        return RefTo(t);
    }
    // World positions in child order, which puts the hand-made first block at the front.
    std::vector<Vec3> BlockPositions() {
        std::vector<Vec3> out;
        for (Transform* c : track->transform().Children())
            out.push_back(c->Position());
        return out;
    }
};

TEST_F(BlockSpawnerTest, BlocksChainFromTheFirstTapUntilPartOneEnds) {
    Build({BlockTemplate("Block")});
    // Eight frames are 1 s, twice the spawn time, so a timer that ran before the tap would show
    // here as a second child.
    w.Tick(8);
    EXPECT_EQ(track->transform().ChildCount(), 1) << "no block before the game starts";
    Raise(level->OnGameStartedEvent);
    // There is no tick between the event and this check: the block has to appear while the event
    // is being raised.
    EXPECT_EQ(track->transform().ChildCount(), 2) << "the first one at once";
    w.Tick(4);
    EXPECT_EQ(BlockPositions(), (std::vector<Vec3>{{0, 0, 0}, {0, 0, 6}, {0, 0, 12}}));
    Raise(level->OnFirstPartEndedEvent);
    // Twenty frames are 2.5 s, time for five more blocks if the chain were still running.
    w.Tick(20);
    EXPECT_EQ(track->transform().ChildCount(), 3);
}

TEST_F(BlockSpawnerTest, NewBlockIsAnnouncedInPlaceBeforeItJoinsTheTrack) {
    Build({BlockTemplate("Block")});
    std::vector<std::string> seen;
    // The handler looks at the block during the spawn itself, since afterwards it would already be
    // under the track.
    spawner->OnBlockSpawnEvent.Add([&](Transform* block) {
        seen.push_back(block->Parent() ? "parented" : "loose");
        EXPECT_TRUE(Approximately(block->Position(), {0, 0, 6}));
    });
    Raise(level->OnGameStartedEvent);
    // Comparing the whole list also fails when the event never fires or fires twice for one tap.
    EXPECT_EQ(seen, std::vector<std::string>{"loose"});
}

TEST_F(BlockSpawnerTest, BrokenTemplatesEndTheChainWithAnError) {
    GameObject* bare = MakeTemplate(w, "NoConnection");
    // This block can be placed, but its ConnectionTransform is left unset, so nothing can follow
    // it.
    bare->AddComponent<Block>();
    for (std::vector<TemplateRef> blocks :
         {std::vector<TemplateRef>{}, std::vector<TemplateRef>{RefTo(bare)}}) {
        // A new capture for each pass keeps the errors of the two cases apart.
        LogCapture log;
        Build(blocks);
        Raise(level->OnGameStartedEvent);
        // With 0.5 s between spawns, 2.5 s would repeat the error several times if the chain did
        // not end at the first one.
        w.Tick(20);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << blocks.size() << " templates";
        EXPECT_LE(track->transform().ChildCount(), 2) << blocks.size() << " templates";
        w.engine.ResetScene();
    }
}

}  // namespace

namespace {

// The mover drives a kinematic body; frames of 0.1 s hold five physics steps of 0.02 s.
struct BlockMoverTest : ::testing::Test {
    World w{0.1f};
    game::LevelManager* level = nullptr;
    game::BlockMover* mover = nullptr;
    Rigidbody* body = nullptr;

    // Without a body the mover's handle stays empty, but the body still exists in the scene, so
    // Z() can show that it did not move.
    void Build(Vec3 direction, float metresPerSecond, bool withBody = true) {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<game::LevelManager>();
            GameObject* track = w.Create("Track");
            track->transform().SetPosition({0, 0, 50});
            body = track->AddComponent<Rigidbody>();
            body->isKinematic = true;
            mover = w.Create("Mover")->AddComponent<game::BlockMover>();
            SetField(*mover, "_direction", direction);
            SetField(*mover, "_metresPerSecond", metresPerSecond);
            if (withBody)
                SetField(*mover, "_toMove", Handle<Rigidbody>(body));
        });
        w.Tick();
    }
    float Z() const { return body->Position().z; }
};

// The direction is not normalised: its length of 2 multiplies the speed. Ten frames are 1 s, so
// the body goes from 50 to 42.
TEST_F(BlockMoverTest, StandsStillUntilTheFirstTapThenRunsFourTimesItsSpeed) {
    Build({0, 0, -2}, 1);
    w.Tick(10);
    EXPECT_FLOAT_EQ(Z(), 50) << "idle once the scene begins";
    Raise(level->OnGameStartedEvent);
    w.Tick(10);
    EXPECT_NEAR(Z(), 50 - 8, 1e-3) << "4 x 1 x |(0, 0, -2)| = 8 m/s";
}

TEST_F(BlockMoverTest, FinalRunIsTwentyTimesFasterForOneSecondThenHalts) {
    Build({0, 0, -2}, 1);
    Raise(level->OnGameStartedEvent);
    w.Tick(10);
    float before = Z();
    Raise(level->OnFirstPartEndedEvent);
    w.Tick(5);
    // Twenty times the normal 8 m/s is 160 m/s, so five frames (0.5 s) cover 80 m.
    EXPECT_NEAR(before - Z(), 0.5f * 160, 1e-2) << "half a second at 160 m/s";
    // Together with the five frames above this makes 1.1 s, just past the end of the run.
    w.Tick(6);
    float halted = Z();
    // One physics step covers 160 x 0.02 = 3.2 m, so a tolerance of 1 m still catches a run that
    // is one step too long or too short.
    EXPECT_NEAR(before - halted, 160, 1.0f) << "one second of the final run";
    EXPECT_FALSE(mover->IsMoving());
    w.Tick(20);
    EXPECT_EQ(Z(), halted);
}

TEST_F(BlockMoverTest, MissingBodyIsSkippedEveryStep) {
    Build({0, 0, -2}, 1, false);
    Raise(level->OnGameStartedEvent);
    w.Tick(10);
    EXPECT_FLOAT_EQ(Z(), 50);
    // The mover goes on counting as moving with nothing to move; the missing body does not halt
    // it.
    EXPECT_TRUE(mover->IsMoving());
}

}  // namespace
