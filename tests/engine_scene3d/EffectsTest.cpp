// The dressing components scene data drives from action lists: a pose tween that lands on its
// target pose (or comes back, with a pulse curve) on the scaled clock, an effect dropped where
// its object stands that outlives that object, and bursts that never touch the game's numbers.
#include <gtest/gtest.h>

#include "engine/core/ActionList.h"
#include "engine/core/Core.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/PoseTween.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/scene3d/SpawnEffect.h"
#include "support/World.h"

using namespace engine;
using testing_support::World;

// This program knows the world components only, as a scene of the 3D module alone would.
void testing_support::RegisterTestTypes(ComponentRegistry& types) {
    RegisterScene3dTypes(types);
}

namespace {

PoseTween* MakeTween(World& w, float duration) {
    PoseTween* tween = nullptr;
    w.Build([&] {
        GameObject* o = w.Create("Tweened");
        o->transform().SetLocalPosition({0, 1, 0});
        tween = o->AddComponent<PoseTween>();
        tween->position = {0, -0.5f, 0};
        tween->rotation = {0, 0, 40};
        tween->scale = {2, 2, 2};
        tween->duration = duration;
    });
    w.Tick();
    return tween;
}

TEST(PoseTween, ReachesTheTargetPoseAfterItsDurationAndStaysThere) {
    World w;
    PoseTween* tween = MakeTween(w, 0.2f);
    Transform& t = tween->transform();
    ActionList play;
    play.calls.push_back({Handle<GameObject>(&tween->gameObject()), "PoseTween", "Play"});
    play.Invoke();  // as a struck object's list calls it
    w.Tick();
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_LT(t.LocalPosition().y, 1.0f);
    EXPECT_GT(t.LocalPosition().y, -0.5f);

    w.TickSeconds(0.25f);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_NEAR(t.LocalPosition().y, -0.5f, 1e-5f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 40.0f, 1e-3f);
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-5f);
    w.Tick(10);
    EXPECT_NEAR(t.LocalPosition().y, -0.5f, 1e-5f);
}

TEST(PoseTween, FollowsTheScaledClock) {
    World w;
    PoseTween* tween = MakeTween(w, 0.2f);
    tween->Play();
    Time::SetScale(0);
    w.TickSeconds(1.0f);
    EXPECT_NEAR(tween->transform().LocalPosition().y, 1.0f, 1e-5f) << "stopped time holds it";
    Time::SetScale(1);
    w.TickSeconds(0.25f);
    EXPECT_NEAR(tween->transform().LocalPosition().y, -0.5f, 1e-5f);
}

TEST(PoseTween, PulseCurveComesBackToTheStartingPose) {
    World w;
    PoseTween* tween = MakeTween(w, 0.3f);
    tween->curve = Curve({{0, 0}, {0.5f, 1}, {1, 0}});
    tween->Play();
    w.TickSeconds(0.15f);
    EXPECT_LT(tween->transform().LocalPosition().y, 0.0f) << "half way it is near the target";
    w.TickSeconds(0.2f);
    EXPECT_NEAR(tween->transform().LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(tween->transform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(PoseTween, ZeroDurationLandsInTheCallItself) {
    World w;
    PoseTween* tween = MakeTween(w, 0);
    tween->Play();
    EXPECT_NEAR(tween->transform().LocalPosition().y, -0.5f, 1e-5f);
    EXPECT_FALSE(tween->IsPlaying());
}

TEST(SpawnEffect, DropsTheEffectWhereItStandsAndTheCopyOutlivesIt) {
    World w;
    // The effect, kept in the template store as a loaded template is: a burst that plays itself.
    GameObject* effect = w.engine.templates().CreateObject("Burst");
    auto* burst = effect->AddComponent<ParticleSystem>();
    burst->playOnStart = true;
    burst->lifetime = 5;
    SpawnEffect* spawner = nullptr;
    w.Build([&] {
        GameObject* pickup = w.Create("Pickup");
        pickup->transform().SetPosition({2, 1, 3});
        pickup->transform().SetEulerAngles({0, 0, 90});
        spawner = pickup->AddComponent<SpawnEffect>();
        TemplateRef ref;
        ref.root = Handle<GameObject>(effect);
        spawner->effect = ref;
        spawner->lifetime = 0.5f;
    });
    w.Tick();

    spawner->Spawn();
    w.scene().Destroy(&spawner->gameObject());  // collected in the same frame
    w.Tick();
    std::vector<ParticleSystem*> bursts = w.scene().FindAllOfType<ParticleSystem>();
    ASSERT_EQ(bursts.size(), 1u);
    ParticleSystem* copy = bursts.front();
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(copy->PlayCount(), 1);
    EXPECT_EQ(copy->transform().Parent(), nullptr);
    EXPECT_NEAR(copy->transform().Position().x, 2, 1e-5f);
    EXPECT_NEAR(copy->transform().Position().z, 3, 1e-5f);
    EXPECT_NEAR(copy->transform().Up().y, 1, 1e-5f) << "upright, whatever the spawner's turn";

    w.TickSeconds(0.6f);
    EXPECT_TRUE(w.scene().FindAllOfType<ParticleSystem>().empty()) << "the copy goes again";
}

TEST(ParticleSystem, BurstsDrawNothingFromTheGamesNumbers) {
    World w;
    ParticleSystem* burst = nullptr;
    w.Build([&] { burst = w.Create("Burst")->AddComponent<ParticleSystem>(); });
    w.Tick();
    w.engine.random().Seed(5);
    Random same(5);
    burst->Play();
    burst->Play();
    EXPECT_EQ(w.engine.random().Range(0, 1 << 30), same.Range(0, 1 << 30));
}

}  // namespace
