// The shipped level's force gauge: its marks stand at the thresholds written in the shipped nail
// and golden nail templates, and its dial comes up above the finger, not under it.
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/hammer/ForceGradient.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

float GoodForceIn(const std::string& templateFile) {
    std::ifstream in(std::string(NAILRUSH_ASSETS) + "/" + templateFile);
    const nlohmann::json file = nlohmann::json::parse(in);
    for (const auto& c : file["objects"][0]["components"])
        if (c["fields"].contains("_goodForce"))
            return c["fields"]["_goodForce"].get<float>();
    ADD_FAILURE() << templateFile << " has no _goodForce";
    return -1;
}

float Degrees(const engine::Transform& t) {
    const float z = t.LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(ShippedScene, GaugeMarksTheTemplatesThresholdsAboveTheFinger) {
    run.Tick();  // the scene begins
    auto* gauge = Find("GaugeControl")->GetComponent<game::ForceGradient>();
    ASSERT_NE(gauge, nullptr);
    const float nail = GoodForceIn("templates/nail.json");
    const float gold = GoodForceIn("templates/bonus_nail.json");
    EXPECT_EQ(gauge->Thresholds(), (std::vector<float>{nail, gold}));
    EXPECT_NEAR(Degrees(Find("GaugeMarkNail", false)->transform()),
                game::ForceGradient::AngleOf(nail), 1e-3f);
    EXPECT_NEAR(Degrees(Find("GaugeMarkGold", false)->transform()),
                game::ForceGradient::AngleOf(gold), 1e-3f);

    const engine::Vec2 finger{300, 500};
    run.Tick({{engine::PointerEvent::Kind::Down, finger}});
    ASSERT_NE(Find("Gauge"), nullptr) << "shown on the press";
    // The needle turns about the dial's centre and sweeps its upper half only, so the whole
    // dial is clear of a fingertip once its centre is well above the touch.
    const engine::Vec3 centre = Find("GaugeNeedle")->transform().Position();
    EXPECT_NEAR(centre.x, finger.x, 1);
    EXPECT_GE(centre.y, finger.y + 120);
}

}  // namespace
