// Clones of loaded objects and templates: references inside the cloned hierarchy point into
// the clone, references to objects outside it stay where they were.
#include "DataFixture.h"
#include "TestComponents.h"

namespace data_test {
namespace {

class Clone : public DataTest {};

TEST_F(Clone, TemplateReferencesPointAtTheClonesOwnChildren) {
    Load("clone.json");
    engine::TemplateRef spawn = Object("Spawner")->GetComponent<Probe>()->spawn;
    ASSERT_NE(spawn.Get(), nullptr);
    engine::GameObject* copy = world.scene().Instantiate(spawn);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform().ChildCount(), 1);
    engine::GameObject& muzzle = copy->transform().GetChild(0)->gameObject();
    auto* probe = copy->GetComponent<Probe>();

    EXPECT_EQ(probe->anchor.Get(), &muzzle.transform());
    EXPECT_EQ(probe->other.Get(), &muzzle);
    EXPECT_EQ(probe->peer.Get(), muzzle.GetComponent<Probe>());
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[0].Get(), &copy->transform());
    EXPECT_EQ(probe->points[1].Get(), &muzzle.transform());
    ASSERT_EQ(probe->onHit.calls.size(), 1u);
    EXPECT_EQ(probe->onHit.calls[0].target.Get(), &muzzle);
    // A template a template uses is not part of it: the clone uses the stored one.
    EXPECT_EQ(&probe->spawn.Get()->scene(), &world.engine.templates());
    // The clone woke in the live scene (its Awake saw the muzzle's loaded speed); the stored
    // template never wakes.
    EXPECT_FLOAT_EQ(probe->peerSpeedAtAwake, 3);
    EXPECT_FLOAT_EQ(spawn.Get()->GetComponent<Probe>()->peerSpeedAtAwake, -1);

    probe->onHit.Invoke();
    EXPECT_EQ(muzzle.GetComponent<Probe>()->pings, 1);
    EXPECT_EQ(spawn.Get()->transform().GetChild(0)->GetComponent<Probe>()->pings, 0);
}

TEST_F(Clone, ReferencesOutsideTheClonedObjectStay) {
    Load("clone.json");
    engine::GameObject* spawner = Object("Spawner");
    engine::GameObject* target = Object("Target");
    engine::GameObject* copy = world.scene().Instantiate(*spawner);
    engine::GameObject& arm = copy->transform().GetChild(0)->gameObject();
    auto* probe = copy->GetComponent<Probe>();

    EXPECT_NE(&arm, Object("Arm"));
    EXPECT_EQ(probe->anchor.Get(), &arm.transform());
    EXPECT_EQ(probe->peer.Get(), arm.GetComponent<Probe>());
    EXPECT_EQ(probe->other.Get(), target);
    ASSERT_EQ(probe->onHit.calls.size(), 2u);
    EXPECT_EQ(probe->onHit.calls[0].target.Get(), &arm);
    EXPECT_EQ(probe->onHit.calls[1].target.Get(), target);
}

TEST_F(Clone, DumpOfOnePartWritesOutsideReferencesAsNull) {
    Load("clone.json");
    nlohmann::json dump = engine::data::DumpObject(*Object("Spawner"));
    ASSERT_EQ(dump["objects"].size(), 2u);
    const nlohmann::json& fields = dump["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["anchor"], nlohmann::json({{"ref", "Arm"}}));
    EXPECT_TRUE(fields["other"].is_null());
    EXPECT_TRUE(fields["onHit"][1]["target"].is_null());
}

}  // namespace
}  // namespace data_test
