// The rhythm of the target spawner in part one, and the clearing at its end.
#include <gtest/gtest.h>

#include <deque>

#include "TrackFixture.h"
#include "game/level/LevelManager.h"
#include "game/targets/HammerTargetSpawner.h"
#include "game/targets/HittableBonus.h"
#include "game/targets/HittableWithForce.h"
#include "support/RaiseEvent.h"

using testing_support::Raise;
using namespace engine;
using namespace targets_test;
using game::HammerTargetSpawner;
using testing_support::World;

namespace {

// Times are compared with plain ==, which works because the expected ones are whole multiples of
// the 1/8 s frame.
struct Spawned {
    double at;  // seconds after the game start
    std::string name;
    bool operator==(const Spawned&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Spawned& s) {
    return os << s.name << "@" << s.at;
}

// Frames of 1/8 s keep every pause below exact in binary.
struct SpawnerTest : ::testing::Test {
    World w{0.125f};
    game::LevelManager* level = nullptr;
    HammerTargetSpawner* spawner = nullptr;
    GameObject* track = nullptr;
    // The spawner draws twice per cycle, first the extra pause and then the number that decides on
    // a bonus, so entries go in pairs. Once the queue is empty each draw gives its minimum: the
    // shortest pause and no bonus.
    std::deque<float> fractions;  // where in [min, max] each draw lands, in order
    std::vector<Spawned> seen;
    double startedAt = 0;

    // Makes a template whose _waitTime is the delay the spawner keeps after placing it. The cast
    // gives both branches of the conditional the common type Component*.
    TemplateRef Target(const std::string& name, float waitTime, bool bonus = false) {
        GameObject* t = MakeTemplate(w, name);
        Component* h = bonus ? static_cast<Component*>(t->AddComponent<game::HittableBonus>())
                             : t->AddComponent<game::HittableWithForce>();
        SetField(*h, "_waitTime", waitTime);
        return RefTo(t);
    }
    void Build(std::vector<TemplateRef> nails, std::vector<TemplateRef> bonuses,
               float spawnTime = 1, float randomRange = 0.5f) {
        w.Build([&] {
            level = w.Create("Level")->AddComponent<game::LevelManager>();
            track = w.Create("Track");
            // The parent stands away from the origin so that a world position and a position
            // relative to the parent give different numbers.
            track->transform().SetPosition({0, 0, 3});
            GameObject* point = w.Create("SpawnPoint");
            point->transform().SetPosition({5, 1, 0});
            spawner = w.Create("Spawner")->AddComponent<HammerTargetSpawner>();
            SetField(*spawner, "_nailPrefabs", nails);
            SetField(*spawner, "_bonusObjects", bonuses);
            SetField(*spawner, "_spawnTime", spawnTime);
            SetField(*spawner, "_randomRange", randomRange);
            SetField(*spawner, "_spawnPoint", Handle<Transform>(&point->transform()));
            SetField(*spawner, "_parentTransform", Handle<Transform>(&track->transform()));
        });
        // Maps a queued fraction onto the range asked for: with a range of [0, 0.5], fraction 1
        // gives a pause of 0.5 s on top of _spawnTime. It is installed before the first tick, so
        // no draw comes from another source.
        spawner->SetRandomSource([this](float min, float max) {
            float f = fractions.empty() ? 0.0f : fractions.front();
            if (!fractions.empty())
                fractions.pop_front();
            return min + f * (max - min);
        });
        w.Tick();
    }
    void StartGame() {
        // Read before the event is raised, so that times in seen count from the moment the spawner
        // is told to start.
        startedAt = w.engine.time().scaledTime;
        Raise(level->OnGameStartedEvent);
    }
    void EndPartOne() { Raise(level->OnFirstPartEndedEvent); }
    // Ticks, noting each newly spawned object with the time it appeared.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame instead of cutting down: 3.25 s at 0.125 s
        // gives 26 frames.
        int frames = static_cast<int>(seconds / w.frameDelta + 0.5f);
        for (int i = 0; i < frames; ++i) {
            w.Tick();
            const auto& all = spawner->AllSpawned();
            // Entries already seen are skipped by index, which relies on the spawner's list only
            // growing. A destroyed object keeps its place there as an empty handle.
            for (size_t k = seen.size(); k < all.size(); ++k)
                seen.push_back(
                    {w.engine.time().scaledTime - startedAt, all[k] ? all[k]->name : "(gone)"});
        }
    }
    // Counts the handles that still lead to an object; the size of the list would count the
    // destroyed ones too.
    int Alive() const {
        int n = 0;
        for (auto& h : spawner->AllSpawned())
            n += !h.Empty();
        return n;
    }
};

// The bonus comes at 1.5 s and its wait of 0.25 s puts the nail at 1.75. That nail's wait of 0.5 s
// and a pause of 1 s lead to 3.25, where a draw just under 0.8 brings a nail alone.
TEST_F(SpawnerTest, BonusComesAtExactlyPointEightThenItsNailAfterItsWait) {
    Build({Target("Nail", 0.5f)}, {Target("Bonus", 0.25f, true)});
    // Cycle 1: pause 1 + 0.5, r = 0.8 exactly. Cycle 2: pause 1 + 0, r just below 0.8.
    fractions = {1.0f, 0.8f, 0.0f, 0.7999f};
    StartGame();
    Run(4);
    EXPECT_EQ(seen, (std::vector<Spawned>{{1.5, "Bonus"}, {1.75, "Nail"}, {3.25, "Nail"}}));
}

// The period is the pause of 1 s plus the nail's wait of 0.25 s, hence 1, 2.25 and 3.5.
TEST_F(SpawnerTest, NoRandomRangeMeansTheFixedPauseExactly) {
    Build({Target("Nail", 0.25f)}, {}, 1, 0);
    fractions = {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};  // pauses drawn at the top of [0, 0]
    StartGame();
    Run(4);
    EXPECT_EQ(seen, (std::vector<Spawned>{{1, "Nail"}, {2.25, "Nail"}, {3.5, "Nail"}}));
}

TEST_F(SpawnerTest, PlacesAtTheSpawnPointUnderTheParent) {
    Build({Target("Nail", 0.25f)}, {});
    StartGame();
    // Long enough for the nail at 1 s and too short for the next at 2.25 s.
    Run(1.5f);
    ASSERT_EQ(seen.size(), 1u);
    Transform& nail = spawner->AllSpawned()[0]->transform();
    EXPECT_EQ(nail.Parent(), &track->transform());
    EXPECT_TRUE(Approximately(nail.Position(), {5, 1, 0}));
}

// The spawn point's numbers relative to its own parent are taken as the world position, so a
// spawn point hung under a moved, turned or scaled holder still places at those numbers.
TEST_F(SpawnerTest, SpawnPointsLocalNumbersAreTheWorldPosition) {
    struct Case {
        const char* name;
        Vec3 holderAt, holderEuler, holderScale;
    };
    const Vec3 local{5, 1, 0};
    const std::vector<Case> cases = {
        {"at the root", {}, {}, {1, 1, 1}},
        {"under a moved holder", {0, 0, 10}, {}, {1, 1, 1}},
        {"under a turned, scaled holder", {-3, 2, 7}, {0, 90, 0}, {2, 2, 2}},
    };
    Build({Target("Nail", 0.25f)}, {});
    StartGame();
    for (const Case& c : cases) {
        GameObject* holder = w.Create("Holder");
        holder->transform().SetPosition(c.holderAt);
        holder->transform().SetEulerAngles(c.holderEuler);
        holder->transform().SetLocalScale(c.holderScale);
        GameObject* point = w.Create("Point", holder);
        point->transform().SetLocalPosition(local);
        // The point is swapped while the spawner is running, so each case also needs the spawner
        // to use the field's current value when it places a target.
        SetField(*spawner, "_spawnPoint", Handle<Transform>(&point->transform()));
        const size_t before = seen.size();
        // Steps one frame at a time and stops at the first new nail, before another can appear. A
        // cycle takes 1.25 s, or 10 frames, so 20 is a generous limit that keeps a silent spawner
        // from looping forever.
        for (int i = 0; i < 20 && seen.size() == before; ++i)
            Run(w.frameDelta);
        ASSERT_EQ(seen.size(), before + 1) << c.name;
        Transform& nail = spawner->AllSpawned().back()->transform();
        // Under the moved holder the point's true world position is (5, 1, 10), yet the nail must
        // stand at (5, 1, 0).
        EXPECT_TRUE(Approximately(nail.Position(), local)) << c.name;
        EXPECT_EQ(nail.Parent(), &track->transform()) << c.name;
    }
}

TEST_F(SpawnerTest, NothingBeforeTheGameStarts) {
    Build({Target("Nail", 0.25f)}, {});
    Run(5);
    EXPECT_TRUE(seen.empty());
}

// Both draws of 0.9 ask for a bonus. With none to give, the nail comes at once, with no bonus wait
// before it: at 1 s, then at 1 + 0.5 + 1 = 2.5 s.
TEST_F(SpawnerTest, EmptyBonusListIsReportedPerDrawAndTheNailStillComes) {
    LogCapture log;
    Build({Target("Nail", 0.5f)}, {});
    fractions = {0, 0.9f, 0, 0.9f};
    StartGame();
    Run(3.25f);
    EXPECT_EQ(seen, (std::vector<Spawned>{{1, "Nail"}, {2.5, "Nail"}}));
    EXPECT_EQ(log.Count("Spawn List is NULL"), 2);
}

// The draw of 0.9 would choose the bonus, but without nails not even that appears, and unlike the
// empty bonus list this one logs nothing.
TEST_F(SpawnerTest, EmptyNailListSpawnsNothingAndSaysNothing) {
    LogCapture log;
    Build({}, {Target("Bonus", 0.25f, true)});
    fractions = {0, 0.9f};
    StartGame();
    Run(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SpawnerTest, PartOneEndingBetweenABonusAndItsNailBringsNoNail) {
    Build({Target("Nail", 0.5f)}, {Target("Bonus", 2.0f, true)});
    fractions = {0, 0.95f};
    StartGame();
    Run(1.5f);  // the bonus came at 1 s; its nail is due at 3 s
    ASSERT_EQ(seen.size(), 1u);
    EndPartOne();
    // Runs well past 3 s, when the nail would have been due.
    Run(5);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Alive(), 0) << "the bonus object is cleared";
}

TEST_F(SpawnerTest, StopClearsWhatIsLeftAndTwiceIsHarmless) {
    Build({Target("Nail", 0)}, {});
    StartGame();
    Run(3.5f);  // nails at 1, 2.125 and 3.25 s: a wait of 0 still takes a frame
    ASSERT_EQ(seen.size(), 3u);
    // The destroying volume took the second one already; a struck nail lost its Hittable.
    w.scene().Destroy(spawner->AllSpawned()[1].Get());
    GameObject* struck = spawner->AllSpawned()[0].Get();
    struck->RemoveComponent(*struck->GetComponent<game::Hittable>());
    w.Tick();
    // Capturing starts only after the setup, so the check for no lines covers just the two stops
    // and the frames after them.
    LogCapture log;
    EndPartOne();
    w.Tick();
    EXPECT_EQ(Alive(), 0);
    // This second stop goes through a list in which every handle is already empty.
    spawner->Stop();
    w.Tick();
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(spawner->AllSpawned().size(), 3u) << "the list is kept";
    EXPECT_EQ(log.Lines().size(), 0u);
    // Longer than a full cycle of 1.125 s, so a cycle that was still alive would add a fourth
    // entry.
    Run(3);
    EXPECT_EQ(seen.size(), 3u) << "no cycle after the stop";
}

}  // namespace
