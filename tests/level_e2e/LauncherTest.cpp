// The shipped launcher loads one step per coin: its arm (and the bucket riding on it) turns a
// little further each time and never spins round, however the coins arrive. The loading poses
// are read back as Euler angles in [0, 360) and tweened as plain numbers, so the shipped values
// must keep every pose on one side of the wrap.
#include <algorithm>

#include "engine/data/TemplateLibrary.h"
#include "game/closing/FinalHitMechanism.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

TEST_F(ShippedScene, TheLauncherArmTurnsOneStepPerCoinWithoutSpinning) {
    struct Case {
        const char* what;
        int coins;
        int announced;
        int framesApart;
    };
    const Case cases[] = {
        {"the piggy bank's pace", 12, 12, 7},
        {"one coin a frame, tweens overlapping", 9, 9, 1},
        {"more coins than announced", 8, 4, 7},
        {"a single coin", 1, 1, 7},
    };
    engine::GameObject* source = run.engine.Get<engine::data::TemplateLibrary>().Find(
        engine::data::TemplateLibrary::Key("templates/final_hit_point.json"));
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* point = run.engine.scene().Instantiate(*source);
        run.Tick();
        auto* launcher = point->GetComponentInChildren<game::FinalHitMechanism>();
        ASSERT_NE(launcher, nullptr);
        engine::Transform* arm = point->transform().Find("Launcher")->Find("Arm");
        engine::Transform* bucket = point->transform().Find("Bucket");
        ASSERT_TRUE(arm && bucket);
        const engine::Quat rest = arm->Rotation();
        const engine::Vec3 bucketRest = bucket->Position();
        // Loading turns the arm 25 degrees in all, in equal steps; extra coins add none.
        const float expected = 25.0f * std::min(c.coins, c.announced) / c.announced;
        launcher->SetMaxCount(c.announced);
        engine::Quat last = rest;
        float widest = 0;
        for (int coin = 0; coin < c.coins; ++coin) {
            launcher->Add();
            for (int f = 0; f < c.framesApart; ++f) {
                run.Tick();
                const engine::Quat now = arm->Rotation();
                EXPECT_LT(engine::Angle(last, now), 10.0f) << "coin " << coin << " frame " << f;
                widest = std::max(widest, engine::Angle(rest, now));
                last = now;
            }
        }
        TickSeconds(0.3);
        const float loaded = engine::Angle(rest, arm->Rotation());
        EXPECT_NEAR(loaded, expected, 0.5f);
        EXPECT_LE(widest, loaded + 0.5f) << "the arm swung past its loaded pose";
        EXPECT_LT(engine::Distance(bucket->Position(), bucketRest), 1.5f);
        EXPECT_EQ(launcher->Coins, c.coins);
        run.engine.scene().Destroy(point);
        run.Tick();
    }
}

}  // namespace
