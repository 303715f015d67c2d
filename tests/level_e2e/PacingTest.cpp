// The start of the shipped level as a new player meets it: the first nail comes soon after
// the first tap and the next ones follow without a long wait, and whatever is made to be struck
// appears at the far end of the track, never out of nothing in front of the hammer.
#include <algorithm>
#include <map>

#include "game/core/Hittable.h"
#include "game/targets/HittableWithForce.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

constexpr double kWatchSeconds = 14;
constexpr double kFirstNailWithin = 2.5;  // seconds after the first tap
constexpr double kLongestWait = 3.0;      // between two nails passing the hammer
constexpr float kFarEnd = 20;             // metres ahead of the hammer, where new things appear

TEST_F(ShippedScene, NailsComeSoonAfterTheFirstTapAndAppearFarAhead) {
    TickSeconds(0.5);
    std::map<const engine::GameObject*, bool> known;  // seen; true once it passed the hammer
    for (game::Hittable* h : run.engine.scene().FindAllOfType<game::Hittable>())
        known[&h->gameObject()] = false;
    engine::GameObject* strikePoint = Find("StrikePoint");
    ASSERT_NE(strikePoint, nullptr);
    const float strikeZ = strikePoint->transform().Position().z;

    Tap({540, 700});
    ASSERT_EQ(events["OnGameStartedEvent"], 1);
    const double start = run.engine.time().scaledTime;
    std::vector<double> passes;
    while (run.engine.time().scaledTime - start < kWatchSeconds) {
        run.Tick();
        const double t = run.engine.time().scaledTime - start;
        for (game::Hittable* h : run.engine.scene().FindAllOfType<game::Hittable>()) {
            if (!h->IsActiveAndEnabled())
                continue;
            const engine::GameObject* object = &h->gameObject();
            const float z = object->transform().Position().z - strikeZ;
            auto [it, appeared] = known.emplace(object, false);
            if (appeared) {
                EXPECT_GE(z, kFarEnd)
                    << object->name << " appeared " << z << " m ahead at " << t << " s";
            }
            if (!it->second && z <= 0.5f && dynamic_cast<game::HittableWithForce*>(h)) {
                it->second = true;
                passes.push_back(t);
            }
        }
    }
    ASSERT_GE(passes.size(), 5u);
    std::sort(passes.begin(), passes.end());
    EXPECT_LE(passes.front(), kFirstNailWithin);
    for (size_t i = 1; i < passes.size(); ++i)
        EXPECT_LE(passes[i] - passes[i - 1], kLongestWait) << "after the nail at " << passes[i - 1];
}

}  // namespace
