// Laying out the track: block pieces, chained walls and the destroying volume.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "game/targets/Block.h"
#include "game/targets/Destroyer.h"
#include "game/targets/WallsSpawner.h"

using namespace engine;
using namespace targets_test;
using game::Block;
using game::Destroyer;
using game::WallsSpawner;
using testing_support::World;

namespace {

struct BlockTest : ::testing::Test {
    World w;
    TemplateRef coin, safe;
    BlockTest() {
        GameObject* c = MakeTemplate(w, "Coin");
        // A template's own placement must not leak into the pieces: pieces are unrotated.
        c->transform().SetPositionAndRotation({7, 7, 7}, Quat::Euler(0, 90, 0));
        coin = RefTo(c);
        safe = RefTo(MakeTemplate(w, "Safe"));
    }
    // A block placed and turned somewhere else, whose start point sits at (5, 0, 10).
    Block* MakeBlock(int count, float xMod, std::vector<TemplateRef> pieces) {
        Block* block = nullptr;
        w.Build([&] {
            GameObject* o = w.Create("Block");
            o->transform().SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 30, 0));
            GameObject* start = w.Create("Start", o);
            start->transform().SetPosition({5, 0, 10});
            block = o->AddComponent<Block>();
            SetField(*block, "_toCreate", pieces);
            SetField(*block, "_count", count);
            SetField(*block, "_xMod", xMod);
            SetField(*block, "_startPoint", Handle<Transform>(&start->transform()));
        });
        w.Tick();
        return block;
    }
    std::vector<Transform*> Pieces(Block* block) {
        std::vector<Transform*> out;
        for (Transform* c : block->transform().Children())
            if (c->gameObject().name != "Start")
                out.push_back(c);
        return out;
    }
};

TEST_F(BlockTest, PiecesLineUpAlongForwardFromTheStartPointUnrotated) {
    Block* block = MakeBlock(3, 2, {coin, safe});
    auto pieces = Pieces(block);
    ASSERT_EQ(pieces.size(), 3u);
    const Vec3 expected[] = {{5, 0, 10}, {5, 0, 12}, {5, 0, 14}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Approximately(pieces[i]->Position(), expected[i])) << "piece " << i;
        EXPECT_TRUE(Approximately(pieces[i]->Rotation(), Quat::Identity())) << "piece " << i;
        std::string name = pieces[i]->gameObject().name;
        EXPECT_TRUE(name == "Coin" || name == "Safe") << name;
    }
}

TEST_F(BlockTest, EachPieceIsItsOwnRandomPick) {
    w.engine.Seed(7);
    Block* block = MakeBlock(40, 1, {coin, safe});
    int coins = 0;
    for (Transform* p : Pieces(block))
        coins += p->gameObject().name == "Coin";
    EXPECT_GT(coins, 0);
    EXPECT_LT(coins, 40);
}

TEST_F(BlockTest, NoCountNoPieces) {
    EXPECT_TRUE(Pieces(MakeBlock(0, 2, {coin})).empty());
    EXPECT_TRUE(Pieces(MakeBlock(-1, 2, {coin})).empty());
}

TEST_F(BlockTest, EmptyPieceListIsReportedOnce) {
    LogCapture log;
    EXPECT_TRUE(Pieces(MakeBlock(3, 2, {})).empty());
    EXPECT_EQ(log.Count("Spawn List is NULL"), 1);
}

struct WallsTest : ::testing::Test {
    World w{0.1f};
    GameObject* base = nullptr;
    WallsSpawner* spawner = nullptr;

    // A wall template whose "Connection" child sits 4 m further along z.
    TemplateRef Wall(const std::string& name, bool withConnection = true) {
        GameObject* wall = MakeTemplate(w, name);
        if (withConnection) {
            GameObject* c = w.engine.templates().CreateObject("Connection", &wall->transform());
            c->transform().SetLocalPosition({0, 0, 4});
        }
        return RefTo(wall);
    }
    void Build(std::vector<TemplateRef> walls, bool withBase = true) {
        w.Build([&] {
            base = w.Create("Track");
            GameObject* first = w.Create("FirstWallPoint");
            first->transform().SetPosition({0, 1, -2});
            spawner = w.Create("Walls")->AddComponent<WallsSpawner>();
            SetField(*spawner, "_wallsPrefab", walls);
            if (withBase)
                SetField(*spawner, "_baseParent", Handle<Transform>(&base->transform()));
            SetField(*spawner, "_spawnTime", 0.5f);
            SetField(*spawner, "_lastWall", Handle<Transform>(&first->transform()));
        });
    }
};

TEST_F(WallsTest, WallsChainFromTheSceneStartWithoutAnyGame) {
    Build({Wall("Wall")});
    w.Tick();  // the scene begins: the first wall at once
    ASSERT_EQ(base->transform().ChildCount(), 1);
    w.Tick(4);  // 0.5 s since the first wall: not yet
    EXPECT_EQ(base->transform().ChildCount(), 1);
    w.Tick();
    ASSERT_EQ(base->transform().ChildCount(), 2);
    w.Tick(10);
    ASSERT_EQ(base->transform().ChildCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Approximately(base->transform().GetChild(i)->Position(),
                                  {0, 1, -2 + 4.0f * static_cast<float>(i)}))
            << "wall " << i;
}

// A destroying volume at the end of the chain takes the newest wall with its "Connection": the
// next goes where that one stood, relative to the walls' parent, and so does every later one
// the volume takes, without a word in the log. Once the parent carries the chain's end out of
// the volume, the chain grows from there again.
TEST_F(WallsTest, ANewestWallDestroyedIsReplacedWhereItStood) {
    LogCapture log;
    Build({Wall("Wall")});
    w.Tick(11);  // walls at z -2, 2, 6
    ASSERT_EQ(base->transform().ChildCount(), 3);
    for (int round = 0; round < 3; ++round) {
        w.scene().Destroy(&base->transform().GetChild(2)->gameObject());
        w.Tick(5);
        ASSERT_EQ(base->transform().ChildCount(), 3) << "round " << round;
        EXPECT_TRUE(Approximately(base->transform().GetChild(2)->Position(), {0, 1, 6}));
    }
    // The parent moves 10 m back: the place is taken along, and the chain goes on from it.
    w.scene().Destroy(&base->transform().GetChild(2)->gameObject());
    base->transform().SetPosition({0, 0, -10});
    w.Tick(10);
    ASSERT_EQ(base->transform().ChildCount(), 4);
    EXPECT_TRUE(Approximately(base->transform().GetChild(2)->Position(), {0, 1, -4}));
    EXPECT_TRUE(Approximately(base->transform().GetChild(3)->Position(), {0, 1, 0}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(WallsTest, WallWithoutConnectionEndsTheChain) {
    LogCapture log;
    Build({Wall("Broken", false)});
    w.Tick(20);
    EXPECT_EQ(base->transform().ChildCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(WallsTest, EmptyListIsReportedOnceAndEndsTheChain) {
    LogCapture log;
    Build({});
    w.Tick(20);
    EXPECT_EQ(base->transform().ChildCount(), 0);
    EXPECT_EQ(log.Count("Spawn List is NULL"), 1);
}

TEST_F(WallsTest, NoBaseParentPlacesNothing) {
    Build({Wall("Wall")}, false);
    size_t before = w.scene().ObjectCount();
    w.Tick(20);
    EXPECT_EQ(w.scene().ObjectCount(), before);
}

TEST(DestroyerTest, OnlyTheEnteringObjectAndItsChildrenGo) {
    World w;
    GameObject *block = nullptr, *nail = nullptr, *nailHead = nullptr, *coin = nullptr;
    Destroyer* destroyer = nullptr;
    w.Build([&] {
        destroyer = w.Create("End")->AddComponent<Destroyer>();
        block = w.Create("Block");
        nail = w.Create("Nail", block);
        nailHead = w.Create("Head", nail);
        coin = w.Create("Coin", block);
    });
    w.Tick();
    Handle<GameObject> blockH(block), nailH(nail), headH(nailHead), coinH(coin);
    // The physics module hands over the entering collider; the nail's transform stands in.
    destroyer->OnTriggerEnter(nail->transform());
    w.Tick();
    EXPECT_TRUE(nailH.Empty());
    EXPECT_TRUE(headH.Empty());
    EXPECT_FALSE(blockH.Empty());
    EXPECT_FALSE(coinH.Empty());
    EXPECT_EQ(ChildNames(block->transform()), std::vector<std::string>{"Coin"});
}

}  // namespace

namespace {

// Limited to what rides under the track, the volume leaves alone what the level built
// elsewhere (the closing's spring row is laid out far up the track before it slides in).
TEST(DestroyerTest, LimitedToTheTrackItTakesOnlyTheTracksPieces) {
    World w;
    GameObject *track = nullptr, *nail = nullptr, *button = nullptr;
    Destroyer* destroyer = nullptr;
    w.Build([&] {
        track = w.Create("Track");
        nail = w.Create("Nail", w.Create("Block", track));
        button = w.Create("Button", w.Create("SpringRow"));
        destroyer = w.Create("End")->AddComponent<Destroyer>();
        SetField(*destroyer, "_onlyUnder", Handle<Transform>(&track->transform()));
    });
    w.Tick();
    Handle<GameObject> nailH(nail), buttonH(button);
    destroyer->OnTriggerEnter(button->transform());
    destroyer->OnTriggerEnter(nail->transform());
    w.Tick();
    EXPECT_FALSE(buttonH.Empty());
    EXPECT_TRUE(nailH.Empty());
}

}  // namespace
