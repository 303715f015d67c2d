// What a strike leaves on screen and in the ear, with the shipped templates: a good blow drives
// the nail's head down onto the block, a failed one leaves it bent and standing half out, chips
// fly on the frame of contact, a good and a failed blow sound different, every struck object
// knocks at the contact (the swing's own sound is only the whoosh of the release), and a
// collected coin pops where it stood and rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HitFixture.h"
#include "engine/audio/Audio.h"
#include "engine/data/SceneFiles.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/level/GameSettings.h"
#include "game/targets/Coin.h"
#include "game/targets/HittableWithForce.h"
#include "support/PlayLog.h"

using namespace engine;

namespace {

struct Shipped {
    targets_test::HitWorld hit;
    GameObject* root = nullptr;

    explicit Shipped(const std::string& templatePath) {
        data::InstallSceneLoader(hit.w.engine, NAILRUSH_ASSETS);
        std::vector<std::string> errors;
        EXPECT_TRUE(data::LoadFile(hit.w.engine, hit.w.scene(), templatePath, errors))
            << (errors.empty() ? "" : errors.front());
        hit.w.Tick();
    }
    GameObject* Find(const std::string& name) { return hit.w.scene().Find(name); }
    Transform& Part(const std::string& name) {
        GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o->transform();
    }
};

// How far a part leans from upright.
float TiltDegrees(const Transform& t) {
    const Vec3 up = t.Up();
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

struct NailCase {
    const char* name;
    const char* templatePath;
    const char* root;
};
void PrintTo(const NailCase& c, std::ostream* os) {
    *os << c.name;
}

class NailLooks : public testing::TestWithParam<NailCase> {
protected:
    void SetUp() override { game::GameSettings::ForgetForRelaunch(); }
};

TEST_P(NailLooks, GoodBlowDrivesTheHeadOntoTheBlock) {
    Shipped s(GetParam().templatePath);
    auto* nail = s.Find(GetParam().root)->GetComponent<game::HittableWithForce>();
    ASSERT_NE(nail, nullptr);
    Transform& head = s.Part("Head");
    const float standing = head.Position().y;
    ASSERT_GT(standing, 0.4f);  // it stands up before the blow

    auto* chips = s.Find("Chips")->GetComponent<ParticleSystem>();
    nail->ApplyHammerHit(1.0f);
    EXPECT_EQ(chips->PlayCount(), 1) << "chips fly in the contact itself";
    EXPECT_EQ(Audio::LastPlayed().path, "sounds/drive.wav");

    s.hit.w.TickSeconds(0.5f);
    // The head's underside (its centre less half its height) rests on the block's top, y = 0.
    const float halfHeight = head.LossyScale().y;
    EXPECT_NEAR(head.Position().y - halfHeight, 0.0f, 0.01f);
    EXPECT_LT(TiltDegrees(head), 1.0f);
}

TEST_P(NailLooks, FailedBlowLeavesItBentAndHalfOut) {
    Shipped s(GetParam().templatePath);
    auto* nail = s.Find(GetParam().root)->GetComponent<game::HittableWithForce>();
    ASSERT_NE(nail, nullptr);
    Transform& head = s.Part("Head");
    const float standing = head.Position().y;

    auto* chips = s.Find("Chips")->GetComponent<ParticleSystem>();
    nail->ApplyHammerHit(0.0f);
    EXPECT_EQ(chips->PlayCount(), 1);
    EXPECT_EQ(Audio::LastPlayed().path, "sounds/bend.wav");

    s.hit.w.TickSeconds(0.5f);
    EXPECT_GT(TiltDegrees(head), 25.0f) << "bent";
    // Lower than it stood, but well clear of the block: half in.
    EXPECT_LT(head.Position().y, standing - 0.1f);
    EXPECT_GT(head.Position().y - head.LossyScale().y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, NailLooks,
                         testing::Values(NailCase{"Nail", "templates/nail.json", "Nail"},
                                         NailCase{"GoldenNail", "templates/bonus_nail.json",
                                                  "GoldenNail"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinLooks, CollectedCoinPopsWhereItStoodAndRings) {
    game::GameSettings::ForgetForRelaunch();
    Shipped s("templates/coin_piece.json");
    GameObject* coinObject = s.Find("Coin");
    ASSERT_NE(coinObject, nullptr);
    coinObject->transform().SetPosition({1, 0, 4});
    auto* coin = coinObject->GetComponent<game::Coin>();
    testing_support::PlayLog heard(s.hit.w.engine);

    coin->ApplyHammerHit(0.0f);
    ASSERT_EQ(heard.Clips().size(), 2u);
    EXPECT_EQ(heard.Clips().back(), "sounds/coin.wav");
    s.hit.w.Tick();
    EXPECT_EQ(s.Find("Coin"), nullptr) << "the coin itself is gone at the end of the frame";
    GameObject* pop = s.Find("CoinPop");
    ASSERT_NE(pop, nullptr) << "its pop outlives it";
    EXPECT_NEAR(pop->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pop->transform().Position().z, 4.0f, 1e-4f);
    EXPECT_TRUE(s.Find("Sparkle")->GetComponent<ParticleSystem>()->IsPlaying());

    s.hit.w.TickSeconds(0.2f);
    EXPECT_GT(s.Part("Rise").Position().y, 0.6f) << "the coin face rises as it pops";
    s.hit.w.TickSeconds(0.4f);
    EXPECT_EQ(s.Find("CoinPop"), nullptr) << "and the pop goes again";
}

// The knock of the head on whatever it meets is the struck object's, played in the contact
// itself and first, before the sound that tells the verdict; a clip list of knocks, not one.
TEST(StrikeSounds, EveryStruckObjectKnocksAtTheContact) {
    struct Case {
        const char* templatePath;
        const char* root;
        float force;
        const char* verdictClip;  // heard last, or null when the knock is all
    };
    const Case cases[] = {
        {"templates/nail.json", "Nail", 1.0f, "sounds/drive.wav"},
        {"templates/nail.json", "Nail", 0.0f, "sounds/bend.wav"},
        {"templates/bonus_nail.json", "GoldenNail", 1.0f, "sounds/drive.wav"},
        {"templates/bonus_nail.json", "GoldenNail", 0.5f, "sounds/bend.wav"},
        {"templates/coin_piece.json", "Coin", 0.3f, "sounds/coin.wav"},
        {"templates/safe_piece.json", "Bomb", 0.8f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templatePath) + " at " + std::to_string(c.force));
        game::GameSettings::ForgetForRelaunch();
        Shipped s(c.templatePath);
        auto* struck = s.Find(c.root)->GetComponent<game::Hittable>();
        ASSERT_NE(struck, nullptr);
        testing_support::PlayLog heard(s.hit.w.engine);
        struck->ApplyHammerHit(c.force);
        const std::vector<std::string> clips = heard.Clips();
        ASSERT_FALSE(clips.empty());
        EXPECT_TRUE(clips.front().starts_with("sounds/hit_")) << clips.front();
        if (c.verdictClip)
            EXPECT_EQ(clips.back(), c.verdictClip);
        else
            EXPECT_EQ(clips.size(), 1u);
    }
}

}  // namespace
