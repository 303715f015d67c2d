// One strike of the shipped hammer on the shipped nail, with real physics, at the frame rates
// players run and at every phase of the release against the physics step: a nail under the
// strike pose is one good hit and never also a miss; a strike over nothing is one miss.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/core/FieldAccess.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/GameTypes.h"
#include "game/core/EventTrace.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerAnimator.h"

namespace {

using namespace engine;

Vec3 ReadVec3(Component& c, const char* name) {
    std::vector<FieldSlot> fields = CollectFields(c);
    const FieldSlot* f = FindField(fields, name);
    return f ? *static_cast<const Vec3*>(f->member) : Vec3();
}

// Counts the hammer's verdicts.
class Verdicts : public game::EventTrace {
public:
    Verdicts() { SetActive(this); }
    ~Verdicts() override { SetActive(nullptr); }
    void OnEvent(const char*, const char* name, const std::vector<std::string>&) override {
        const std::string n = name;
        good += n == "OnHammerGoodHitHittableEvent";
        failed += n == "OnHammerBadHitHittableEvent";
        missed += n == "OnHammerMissedHitEvent";
    }
    int good = 0, failed = 0, missed = 0;
};

// The objects of the shipped level that make up the hammer (its carrier and everything under
// it) and the physics settings, as a scene of their own.
std::string HammerScene() {
    std::ifstream in(std::string(NAILRUSH_ASSETS) + "/scenes/level.json");
    nlohmann::json level = nlohmann::json::parse(in);
    std::unordered_set<std::string> keep;
    nlohmann::json objects = nlohmann::json::array();
    for (const nlohmann::json& o : level["objects"]) {
        const std::string id = o.value("id", "");
        bool hammer = false, settings = false;
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
            hammer |= c.value("type", "") == "HammerOffset";
            settings |= c.value("type", "") == "PhysicsSettings";
        }
        if (hammer || settings || keep.count(o.value("parent", ""))) {
            keep.insert(id);
            objects.push_back(o);
        }
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

struct Case {
    float frame;
    int phase;  // eighths of a physics step between the start of the run and the frame grid
    bool nail;
    float lift = 0;  // the nail stands this much higher: the head meets it before the bottom
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    std::ostringstream s;
    s << static_cast<int>(1 / info.param.frame + 0.5f) << "fps_phase" << info.param.phase
      << (info.param.nail ? "_nail" : "_nothing") << (info.param.lift > 0 ? "_raised" : "");
    return s.str();
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(testing::TestParamInfo<Case>(c, 0));
}

// The shipped hammer alone, with real physics.
class ShippedHammer : public testing::Test {
protected:
    void SetUp() override {
        game::RegisterSceneTypes(engine.Types());
        data::InstallSceneLoader(engine, NAILRUSH_ASSETS);
        engine.ResetScene("Hammer", 0);
        std::vector<std::string> errors;
        ASSERT_TRUE(data::LoadFromString(engine, engine.scene(), HammerScene(), "hammer", errors))
            << (errors.empty() ? "" : errors.front());
        ASSERT_NE(game::Hammer::main.Get(), nullptr);
    }
    void TearDown() override { engine.ResetScene("Empty", -1); }

    // The centre of the hammer's trigger volume at the bottom of the swing.
    Vec3 StrikeCenter() {
        game::Hammer& hammer = *game::Hammer::main;
        Transform& t = hammer.transform();
        BoxCollider* trigger = nullptr;
        for (BoxCollider* box : hammer.gameObject().GetComponents<BoxCollider>())
            if (box->isTrigger)
                trigger = box;
        EXPECT_NE(trigger, nullptr);
        auto& animator = *hammer.GetComponent<game::HammerAnimator>();
        Vec3 rot = ReadVec3(animator, "_targetRot");
        Vec3 pos = ReadVec3(animator, "_targetPos");
        Vec3 local = pos + Quat::Euler(rot) * Scale(trigger->center, t.LocalScale());
        return t.Parent() ? t.Parent()->TransformPoint(local) : local;
    }

    void Frames(float frame, float seconds) {
        for (float passed = 0; passed < seconds - 1e-6f; passed += frame)
            engine.Tick(frame);
    }
    void PlaceNail(float lift = 0) {
        std::vector<std::string> errors;
        GameObject* nail = data::LoadTemplate(engine, "templates/nail.json", errors);
        ASSERT_NE(nail, nullptr);
        // Standing on the track (y = 0) where the head comes down.
        Vec3 at = StrikeCenter();
        engine.scene().Instantiate(*nail, Vec3(at.x, lift, at.z), Quat::Identity(), nullptr);
    }

    Engine engine;
    PhysicsModule& physics = engine.Add<PhysicsModule>();
};

class StrikeFrameRate : public ShippedHammer, public testing::WithParamInterface<Case> {};

TEST_P(StrikeFrameRate, TheNailUnderTheStrikePoseIsOneGoodHitAndNeverAMiss) {
    const Case c = GetParam();
    Frames(c.frame, 0.2f);  // everything has started, the hammer rests
    if (c.nail)
        PlaceNail(c.lift);
    engine.Tick(engine.time().fixedDelta * c.phase / 8.0f);
    Frames(c.frame, 0.1f);

    Verdicts verdicts;
    engine.input().Queue({PointerEvent::Kind::Down, {540, 960}});
    Frames(c.frame, 0.7f);  // charged past the nail's threshold
    engine.input().Queue({PointerEvent::Kind::Up, {540, 960}});
    Frames(c.frame, 1.0f);  // swing, return and the reset of the force

    EXPECT_EQ(verdicts.good, c.nail ? 1 : 0);
    EXPECT_EQ(verdicts.failed, 0);
    EXPECT_EQ(verdicts.missed, c.nail ? 0 : 1);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // 1/21 s: one long frame (a jittered 30 fps one) carries both the end of the downswing and
    // the reset of the force.
    for (float frame : {1 / 21.0f, 1 / 30.0f, 1 / 50.0f, 1 / 60.0f, 1 / 120.0f})
        for (int phase = 0; phase < 8; ++phase)
            for (bool nail : {true, false})
                cases.push_back({frame, phase, nail});
    // A nail met during the downswing, at frame lengths whose last downswing frame also
    // carries the reset of the force.
    for (float frame : {1 / 21.0f, 1 / 30.0f})
        for (int phase = 0; phase < 8; ++phase)
            cases.push_back({frame, phase, true, 0.3f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, StrikeFrameRate, testing::ValuesIn(Cases()), Name);

// When things happen after a release, in seconds, as a player feels them.
class Moments : public game::EventTrace {
public:
    Moments() { SetActive(this); }
    ~Moments() override { SetActive(nullptr); }
    void OnEvent(const char*, const char* name, const std::vector<std::string>& args) override {
        const std::string n = name;
        const double now = Time::RealSinceStartup();
        if (n == "OnHammerDefaultHitEvent" && release < 0)
            release = now;
        else if (n == "OnHammerDefaultHitHittableEvent" && contact < 0)
            contact = now;
        else if (n == "OnHammerHitFullyEvent" && chips < 0)
            chips = now;
        else if (n == "OnHammerHitForceEvent")
            forces.push_back(std::stof(args.at(0)));
    }
    double release = -1, contact = -1, chips = -1;
    std::vector<float> forces;
};

struct Timing {
    const char* name;
    float frame;
};
void PrintTo(const Timing& c, std::ostream* os) {
    *os << c.name;
}

class StrikeTiming : public ShippedHammer, public testing::WithParamInterface<Timing> {};

// The head lands on the nail the same time after the release at every frame rate (within one
// 60 fps frame), the chips and the shake come in that frame, and a quick second press keeps
// the charge it builds: the force reset of the first blow is over by then.
TEST_P(StrikeTiming, ContactChipsAndAQuickSecondStrikeAtEveryFrameRate) {
    const float frame = GetParam().frame;
    Frames(frame, 0.2f);
    PlaceNail();
    Moments moments;
    engine.input().Queue({PointerEvent::Kind::Down, {540, 960}});
    Frames(frame, 0.6f);
    engine.input().Queue({PointerEvent::Kind::Up, {540, 960}});
    Frames(frame, 0.15f);  // a quick player presses again 0.15 s after lifting
    engine.input().Queue({PointerEvent::Kind::Down, {540, 960}});
    Frames(frame, 0.5f);
    engine.input().Queue({PointerEvent::Kind::Up, {540, 960}});
    Frames(frame, 0.5f);

    ASSERT_GE(moments.contact, 0) << "the head never met the nail";
    EXPECT_NEAR(moments.contact - moments.release, 0.1, 1 / 60.0 + 1e-4);
    EXPECT_NEAR(moments.chips, moments.contact, 1 / 60.0 + 1e-4)
        << "chips and shake at the contact";
    ASSERT_EQ(moments.forces.size(), 2u);
    // The charge of a hold, to within the frame that reads the press.
    EXPECT_NEAR(moments.forces[1], 0.5f, frame + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, StrikeTiming,
                         testing::Values(Timing{"30fps", 1 / 30.0f}, Timing{"50fps", 1 / 50.0f},
                                         Timing{"60fps", 1 / 60.0f}, Timing{"120fps", 1 / 120.0f},
                                         Timing{"144fps", 1 / 144.0f}),
                         [](const testing::TestParamInfo<Timing>& i) { return i.param.name; });

}  // namespace

namespace {

class RisingHead : public ShippedHammer {};

// A nail that walks into the head on its way back up is no blow; when the player strikes
// again while it is still under the head, that strike meets it and judges it, rather than
// passing through it as through air and reporting a miss.
TEST_F(RisingHead, ANailItLetPassIsMetByTheNextStrike) {
    const float frame = 1 / 60.0f;
    Frames(frame, 0.2f);
    Verdicts verdicts;
    engine.input().Queue({PointerEvent::Kind::Down, {540, 960}});
    Frames(frame, 0.6f);
    engine.input().Queue({PointerEvent::Kind::Up, {540, 960}});
    Frames(frame, 0.1f + frame);  // the bottom of a swing over nothing: one miss
    ASSERT_EQ(verdicts.missed, 1);
    PlaceNail();
    Frames(frame, frame);  // the rising head passes over the nail
    EXPECT_EQ(verdicts.failed + verdicts.good, 0);
    engine.input().Queue({PointerEvent::Kind::Down, {540, 960}});
    Frames(frame, frame);  // a quick tap while the head is still on it
    engine.input().Queue({PointerEvent::Kind::Up, {540, 960}});
    Frames(frame, 0.5f);
    EXPECT_EQ(verdicts.missed, 1) << "the second strike went through the nail";
    EXPECT_EQ(verdicts.failed + verdicts.good, 1);
}

}  // namespace
