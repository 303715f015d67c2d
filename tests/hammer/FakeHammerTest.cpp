// The decoy striker: whatever hittable its trigger volume meets is struck at full force, with
// no finger on the screen and without touching the real hammer's miss judgement.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/core/Hittable.h"
#include "game/hammer/FakeHammer.h"
#include "game/hammer/Hammer.h"
#include "game/targets/HittableWithForce.h"
#include "support/World.h"

using namespace engine;
using testing_support::World;

namespace {

class StubHittable : public game::Hittable {
    ENGINE_COMPONENT(StubHittable)
public:
    std::vector<float> forces;
    void ApplyHammerHit(float hammerForce) override { forces.push_back(hammerForce); }
};

// A hammer that is never touched, a decoy volume at the origin, and targets parked far away
// until a test moves them in.
struct FakeHammerTest : ::testing::Test {
    World w;
    PhysicsModule& physics = w.engine.Add<PhysicsModule>();
    game::Hammer* hammer = nullptr;

    FakeHammerTest() {
        w.Build([&] {
            hammer = w.Create("Hammer")->AddComponent<game::Hammer>();
            GameObject* decoy = w.Create("Decoy");
            decoy->AddComponent<BoxCollider>()->isTrigger = true;
            decoy->AddComponent<game::FakeHammer>();
        });
        w.Tick();
    }

    GameObject* Target(const char* name, GameObject* parent = nullptr) {
        GameObject* o = w.Create(name, parent);
        o->transform().SetPosition({20, 0, 0});
        return o;
    }
    void MoveIn(GameObject* o) {
        o->transform().SetPosition({0, 0, 0});
        w.Tick(3);
    }
};

TEST_F(FakeHammerTest, AHittableEnteringIsStruckOnceAtFullForceWithNoFingerDown) {
    GameObject* o = Target("Nail");
    o->AddComponent<BoxCollider>();
    auto* nail = o->AddComponent<StubHittable>();
    w.Tick();
    EXPECT_TRUE(nail->forces.empty());

    MoveIn(o);
    EXPECT_EQ(nail->forces, std::vector<float>{1.0f});
    EXPECT_FALSE(hammer->IsHitted());  // the hammer's own swing would still count as a miss
    EXPECT_FLOAT_EQ(hammer->ForcePercent(), 0);
}

TEST_F(FakeHammerTest, ANailStruckByTheDecoyIsAnnouncedThroughTheHammer) {
    GameObject* o = Target("Nail");
    o->AddComponent<BoxCollider>();
    o->AddComponent<game::HittableWithForce>()->SetGoodForce(0.9f);
    std::vector<game::Hittable*> good;
    hammer->OnHammerGoodHitHittableEvent.Add([&](game::Hittable* h) { good.push_back(h); });
    w.Tick();

    MoveIn(o);
    EXPECT_EQ(good.size(), 1u);
}

TEST_F(FakeHammerTest, AColliderWithoutAHittableOfItsOwnDoesNothing) {
    // The hittable sits on the parent: only the entering collider's own object counts.
    GameObject* parent = Target("Crate");
    auto* onParent = parent->AddComponent<StubHittable>();
    GameObject* lid = w.Create("Lid", parent);
    lid->AddComponent<BoxCollider>();
    GameObject* plank = Target("Plank");
    plank->AddComponent<BoxCollider>();
    LogCapture log;
    w.Tick();

    MoveIn(plank);
    MoveIn(parent);
    EXPECT_TRUE(onParent->forces.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
