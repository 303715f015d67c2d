// The shipped hammer under a steady hand: holds of 0.55 s with 0.3 s between them. The force of
// a strike is reset just after its head comes down, so the shake and chips of the reset land at
// the impact and the next hold charges from nothing: every release carries its whole hold, and
// the plain nails a blind rhythm happens to meet are driven.
#include "engine/core/FieldAccess.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerAnimator.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

constexpr double kHold = 0.55, kGap = 0.3;
constexpr double kImpactSlack = 0.08;  // seconds between the head coming down and the reset
constexpr float kForceSlack = 0.03f;   // a frame's charge either way

float ReadFloat(engine::Component& c, const char* name) {
    std::vector<engine::FieldSlot> fields = engine::CollectFields(c);
    const engine::FieldSlot* f = engine::FindField(fields, name);
    EXPECT_NE(f, nullptr) << name;
    return f ? *static_cast<const float*>(f->member) : 0;
}

class Timeline : public game::EventTrace {
public:
    explicit Timeline(engine::Engine& engine) : _engine(engine) { SetActive(this); }
    ~Timeline() override { SetActive(nullptr); }
    void OnEvent(const char*, const char* name, const std::vector<std::string>& args) override {
        const std::string n = name;
        const double now = _engine.time().scaledTime;
        if (n == "OnHammerHitForceEvent")
            releases.push_back({now, std::stof(args.at(0))});
        else if (n == "OnHammerHitFullyEvent")
            resets.push_back(now);
        else if (n == "OnHammerHitObjectSucessEvent")
            ++good;
        else if (n == "OnHammerHitObjectFailEvent" &&
                 args.at(0).find("Golden") == std::string::npos)
            ++failed;  // a golden nail wants more than this hold
    }
    struct Release {
        double at;
        float force;
    };
    std::vector<Release> releases;
    std::vector<double> resets;
    int good = 0, failed = 0;

private:
    engine::Engine& _engine;
};

TEST_F(ShippedScene, ASteadyRhythmKeepsItsChargeAndTheResetLandsAtTheImpact) {
    game::Hammer* hammer = game::Hammer::main.Get();
    ASSERT_NE(hammer, nullptr);
    auto* animator = hammer->gameObject().GetComponent<game::HammerAnimator>();
    ASSERT_NE(animator, nullptr);
    const float maxForceTime = ReadFloat(*hammer, "_maxForceTime");
    const float beat = ReadFloat(*animator, "_beatDuration");

    Timeline timeline(run.engine);
    const int frames = static_cast<int>(kHold / run.frameDt);
    const int gapFrames = static_cast<int>(kGap / run.frameDt);
    // Part one lasts 25 s from the first hold.
    for (int i = 0; i < 25 / (kHold + kGap) - 1; ++i) {
        Tap({540, 700}, frames);
        for (int f = 0; f < gapFrames; ++f)
            run.Tick();
    }
    ASSERT_GE(timeline.releases.size(), 20u);
    ASSERT_EQ(timeline.resets.size(), timeline.releases.size());
    for (size_t i = 0; i < timeline.releases.size(); ++i) {
        SCOPED_TRACE("strike " + std::to_string(i));
        const auto& r = timeline.releases[i];
        EXPECT_NEAR(r.force, static_cast<float>(kHold) / maxForceTime, kForceSlack);
        const double afterBottom = timeline.resets[i] - (r.at + beat);
        EXPECT_GE(afterBottom, 0) << "the reset came before the head was down";
        EXPECT_LE(afterBottom, kImpactSlack);
    }
    EXPECT_GE(timeline.good, 3) << "of " << timeline.good + timeline.failed << " nails struck";
    EXPECT_EQ(timeline.failed, 0);
}

}  // namespace
