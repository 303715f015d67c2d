// Trigger entries reach the components of both objects once per overlap, after the step, and
// survive handlers that switch off or destroy what they are told about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace engine;
using namespace physics_scene;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct TriggerCallbacks : testing::Test, PhysicsScene {};

TEST_F(TriggerCallbacks, KinematicBoxPassingThroughEntersOncePerVisit) {
    GameObject *zone = nullptr, *mover = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        mover = Kinematic("Mover", {-5, 0, 0}, {10, 0, 0});
    });
    Step(50);  // from x = -5 to x = 5: in once, out again
    EXPECT_THAT(Log(zone), ElementsAre("Mover/BoxCollider"));
    EXPECT_THAT(Log(mover), ElementsAre("Zone/BoxCollider"));
    EXPECT_NEAR(mover->transform().Position().x, 5.0f, 1e-3f);

    // Back the other way: a second visit is a second entry.
    mover->GetComponent<StepMover>()->velocity = {-10, 0, 0};
    Step(50);
    EXPECT_EQ(Log(zone).size(), 2u);
    EXPECT_EQ(Log(mover).size(), 2u);
}

TEST_F(TriggerCallbacks, EntryIsToldInTheStepOfTheMoveThatMadeIt) {
    GameObject *zone = nullptr, *mover = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        mover = Kinematic("Mover", {-5, 0, 0});
    });
    Step(3);
    ASSERT_THAT(Log(zone), IsEmpty());
    mover->GetComponent<Rigidbody>()->MovePosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(Log(zone), ElementsAre("Mover/BoxCollider"));
    EXPECT_EQ(mover->transform().Position(), (Vec3{0.5f, 0, 0}));
}

TEST_F(TriggerCallbacks, TwoCollidersEnteringInOneStepAreBothTold) {
    GameObject *zone = nullptr, *a = nullptr, *b = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0}, {4, 2, 2});
        a = Box("A", {-10, 0, 0});
        b = Box("B", {10, 0, 0});
        a->AddComponent<TriggerLog>();
        b->AddComponent<TriggerLog>();
    });
    Step(2);
    // Colliders without a body follow whatever moves their transform.
    a->transform().SetPosition({-1, 0, 0});
    b->transform().SetPosition({1, 0, 0});
    Step();
    EXPECT_THAT(Log(zone), ElementsAre("A/BoxCollider", "B/BoxCollider"));
    EXPECT_THAT(Log(a), ElementsAre("Zone/BoxCollider"));
    EXPECT_THAT(Log(b), ElementsAre("Zone/BoxCollider"));
}

TEST_F(TriggerCallbacks, SwungTriggerFindsEveryColliderOnAMovingTrack) {
    GameObject *strike = nullptr, *track = nullptr;
    w.Build([&] {
        // A strike volume on a kinematic body that an animation moves through its transform.
        strike = Zone("Strike", {0, 5, 0}, {6, 1, 1});
        strike->AddComponent<Rigidbody>()->isKinematic = true;
        track = w.Create("Track");
        for (float x : {-2.0f, 0.0f, 2.0f}) {
            GameObject* nail = Box("Nail", {x, 0, -0.3f}, {0.2f, 0.5f, 0.2f}, false, track);
            nail->AddComponent<TriggerLog>();
        }
    });
    for (int i = 0; i < 20; ++i) {
        track->transform().Translate({0, 0, 0.03f});
        if (i == 5)
            strike->transform().SetPosition({0, 0, 0});
        Step();
    }
    EXPECT_THAT(Log(strike),
                ElementsAre("Nail/BoxCollider", "Nail/BoxCollider", "Nail/BoxCollider"));
    for (Transform* nail : track->transform().Children())
        EXPECT_THAT(Log(&nail->gameObject()), ElementsAre("Strike/BoxCollider"));
}

TEST_F(TriggerCallbacks, OverlapAtSceneBeginIsToldInTheFirstStep) {
    GameObject* zone = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        Box("Inside", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    });
    w.TickWith(kStep / 2);  // a frame without a fixed step
    EXPECT_THAT(Log(zone), IsEmpty());
    w.TickWith(kStep / 2);
    EXPECT_THAT(Log(zone), ElementsAre("Inside/BoxCollider"));
    Step(10);
    EXPECT_EQ(Log(zone).size(), 1u);
}

TEST_F(TriggerCallbacks, TwoTriggersMeetingTellEachSideOnce) {
    GameObject *a = nullptr, *b = nullptr;
    w.Build([&] {
        a = Zone("A", {0, 0, 0});
        b = Zone("B", {1, 0, 0});
    });
    Step(3);
    EXPECT_THAT(Log(a), ElementsAre("B/BoxCollider"));
    EXPECT_THAT(Log(b), ElementsAre("A/BoxCollider"));
}

// A collider on a child object follows its parent however the parent is moved.
struct ParentMove {
    const char* name;
    bool kinematicParent;
};
void PrintTo(const ParentMove& c, std::ostream* os) {
    *os << c.name;
}

class ChildOfMovedParent : public testing::TestWithParam<ParentMove>, public PhysicsScene {};

TEST_P(ChildOfMovedParent, IsTrackedIntoTheTrigger) {
    GameObject *zone = nullptr, *parent = nullptr, *child = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        parent = w.Create("Parent");
        parent->transform().SetPosition({-20, 0, 0});
        if (GetParam().kinematicParent)
            parent->AddComponent<Rigidbody>()->isKinematic = true;
        child = Box("Child", {-20, 0, 3}, {1, 1, 1}, false, parent);
        child->AddComponent<TriggerLog>();
    });
    Step(2);
    const Vec3 target{0, 0, -3};  // puts the child at the zone's centre
    if (GetParam().kinematicParent)
        parent->GetComponent<Rigidbody>()->MovePosition(target);
    else
        parent->transform().SetPosition(target);
    Step();
    EXPECT_THAT(Log(zone), ElementsAre("Child/BoxCollider"));
    EXPECT_THAT(Log(child), ElementsAre("Zone/BoxCollider"));
    EXPECT_NEAR(child->transform().Position().z, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Moves, ChildOfMovedParent,
                         testing::Values(ParentMove{"ByTransform", false},
                                         ParentMove{"ByKinematicBody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way of taking a collider out of the world takes it out at once and for good.
struct SwitchOff {
    const char* name;
    std::function<void(GameObject&)> apply;
};
void PrintTo(const SwitchOff& c, std::ostream* os) {
    *os << c.name;
}

class SwitchedOffCollider : public testing::TestWithParam<SwitchOff>, public PhysicsScene {};

TEST_P(SwitchedOffCollider, LeavesTheWorldAndIsNeverTold) {
    GameObject *zone = nullptr, *box = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        box = Box("Box", {10, 0, 0});
        box->AddComponent<TriggerLog>();
    });
    Step();
    const size_t before = physics.World().Count();
    GetParam().apply(*box);
    EXPECT_EQ(physics.World().Count(), before - 1);  // at once, not at the end of the frame
    box->transform().SetPosition({0, 0, 0});
    Step(5);
    EXPECT_THAT(Log(zone), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedOffCollider,
    testing::Values(
        SwitchOff{"ColliderDisabled",
                  [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }},
        SwitchOff{"ObjectInactive", [](GameObject& o) { o.SetActive(false); }},
        SwitchOff{"ParentInactive",
                  [](GameObject& o) {
                      GameObject* p = o.scene().CreateObject("P");
                      o.transform().SetParent(&p->transform());
                      p->SetActive(false);
                  }},
        SwitchOff{"ColliderRemoved",
                  [](GameObject& o) { o.RemoveComponent(*o.GetComponent<BoxCollider>()); }},
        SwitchOff{"ObjectDestroyed", [](GameObject& o) { o.scene().Destroy(&o); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerCallbacks, ColliderSwitchedBackOnInsideEntersAgain) {
    GameObject *zone = nullptr, *box = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        box = Box("Box", {0, 0, 0});
    });
    Step();
    ASSERT_EQ(Log(zone).size(), 1u);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    Step();
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Log(zone).size(), 2u);
}

// A handler that destroys one side: nothing more is told about that entry, the other entries
// of the step still are, and the destroyed side is out of the world before the frame ends.
struct Destroyer {
    const char* name;
    bool destroyZone;
};
void PrintTo(const Destroyer& c, std::ostream* os) {
    *os << c.name;
}

class DestroyInHandler : public testing::TestWithParam<Destroyer>, public PhysicsScene {};

TEST_P(DestroyInHandler, IsSafeAndEndsThatEntry) {
    GameObject *zone = nullptr, *a = nullptr, *b = nullptr;
    std::vector<std::string> journal;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0}, {4, 2, 2});
        a = Box("A", {-1, 0, 0});
        b = Box("B", {1, 0, 0});
        a->AddComponent<TriggerLog>();
        b->AddComponent<TriggerLog>();
        // A second listener on the zone, after the one that destroys.
        zone->AddComponent<TriggerLog>();
        for (GameObject* o : {zone, a, b})
            for (TriggerLog* log : o->GetComponents<TriggerLog>())
                log->journal = &journal;
    });
    const bool destroyZone = GetParam().destroyZone;
    Handle<GameObject> zoneHandle = zone;
    std::vector<bool> leftAtOnce;
    zone->GetComponent<TriggerLog>()->onEnter = [&, destroyZone](Component& other) {
        GameObject* victim = destroyZone ? zone : &other.gameObject();
        const physics::BodyId body = victim->GetComponent<BoxCollider>()->Body();
        scene().Destroy(victim);
        leftAtOnce.push_back(!physics.World().IsValid(body));
    };
    Step();
    if (destroyZone)  // the first entry ends with the zone; the second is never told
        EXPECT_THAT(journal, ElementsAre("Zone <- A/BoxCollider"));
    else  // each entry ends with its entering object
        EXPECT_THAT(journal, ElementsAre("Zone <- A/BoxCollider", "Zone <- B/BoxCollider"));
    EXPECT_THAT(leftAtOnce, testing::Each(true));
    Step(3);
    EXPECT_EQ(zoneHandle.Empty(), destroyZone);
    EXPECT_EQ(physics.ObjectCount(), destroyZone ? 2u : 1u);
    EXPECT_EQ(journal.size(), destroyZone ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Sides, DestroyInHandler,
                         testing::Values(Destroyer{"EnteringObject", false},
                                         Destroyer{"TriggerObject", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerCallbacks, ThrowingHandlerIsReportedAndTheOthersStillHear) {
    GameObject *zone = nullptr, *box = nullptr;
    w.Build([&] {
        zone = Zone("Zone", {0, 0, 0});
        zone->AddComponent<TriggerLog>();
        box = Box("Box", {0, 0, 0});
        box->AddComponent<TriggerLog>();
    });
    zone->GetComponent<TriggerLog>()->onEnter = [](Component&) {
        throw std::runtime_error("boom");
    };
    LogCapture capture;
    Step();
    EXPECT_TRUE(capture.Contains("TriggerLog.OnTriggerEnter on 'Zone': boom"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(zone->GetComponents<TriggerLog>()[1]->entered.size(), 1u);
    EXPECT_THAT(Log(box), ElementsAre("Zone/BoxCollider"));
}

}  // namespace

namespace {

// A trigger moved between steps and checked at once, as the hammer is at the bottom of its
// swing: what it overlaps now is told now, once, and the next steps do not tell it again.
TEST_F(TriggerCallbacks, CheckedBetweenStepsIsToldAtOnceAndNotAgainByTheStep) {
    GameObject *strike = nullptr, *nail = nullptr, *otherLayer = nullptr, *zone = nullptr;
    w.Build([&] {
        strike = Zone("Strike", {0, 5, 0}, {2, 1, 2});
        strike->AddComponent<Rigidbody>()->isKinematic = true;
        nail = Box("Nail", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        nail->AddComponent<TriggerLog>();
        otherLayer = Box("Ghost", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
        otherLayer->layer = 9;
        zone = Zone("Zone", {-0.8f, 0, 0}, {0.5f, 0.5f, 0.5f});
        Box("Far", {0, 0, 3}, {0.5f, 0.5f, 0.5f});
    });
    physics.SetLayersCollide(0, 9, false);
    Step(2);
    ASSERT_THAT(Log(strike), IsEmpty());

    strike->transform().SetPosition({0, 0, 0});
    physics.CheckTriggersNow(*strike);
    // Both sides hear of it; another trigger through its own entry; a layer that does not meet
    // the trigger's and a collider outside it are not told.
    EXPECT_THAT(Log(strike), ElementsAre("Nail/BoxCollider", "Zone/BoxCollider"));
    EXPECT_THAT(Log(nail), ElementsAre("Strike/BoxCollider"));
    EXPECT_THAT(Log(zone), ElementsAre("Strike/BoxCollider"));
    physics.CheckTriggersNow(*strike);
    Step(3);
    EXPECT_EQ(Log(strike).size(), 2u);
    EXPECT_EQ(Log(nail).size(), 1u);

    // Once it has left, coming back is a new entry, told by the step as before.
    strike->transform().SetPosition({0, 5, 0});
    Step();
    strike->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Log(nail).size(), 2u);

    // A switched-off trigger and an object without one check nothing.
    strike->transform().SetPosition({0, 5, 0});
    Step();
    strike->GetComponent<BoxCollider>()->SetEnabled(false);
    strike->transform().SetPosition({0, 0, 0});
    physics.CheckTriggersNow(*strike);
    physics.CheckTriggersNow(*nail);
    EXPECT_EQ(Log(nail).size(), 2u);
}

}  // namespace

namespace {

// A check between steps sees every object where its transform is now, not where its body was
// built or last pushed: a nail made at the template's place and moved up the track in the same
// frame is not under the hammer, and one moved under it is.
TEST_F(TriggerCallbacks, CheckedBetweenStepsSeesObjectsMovedSinceTheLastStep) {
    GameObject *strike = nullptr, *made = nullptr, *comer = nullptr;
    w.Build([&] {
        strike = Zone("Strike", {0, 0, 0}, {2, 1, 2});
        strike->AddComponent<Rigidbody>()->isKinematic = true;
        comer = Box("Comer", {0, 0, 8}, {0.5f, 0.5f, 0.5f});
    });
    Step(2);
    w.Build([&] { made = Box("Made", {0, 0, 0}, {0.5f, 0.5f, 0.5f}); });
    made->transform().SetPosition({0, 0, 26});  // placed after it was built
    comer->transform().SetPosition({0, 0, 0});
    physics.CheckTriggersNow(*strike);
    EXPECT_THAT(Log(strike), ElementsAre("Comer/BoxCollider"));
}

}  // namespace
