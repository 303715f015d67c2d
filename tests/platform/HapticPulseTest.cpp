#include "engine/platform/HapticPulse.h"

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "support/World.h"

namespace {

using engine::HapticPulse;

HapticPulse* AddPulse(engine::GameObject* object, const std::string& event, int ms) {
    auto* pulse = object->AddComponent<HapticPulse>();
    pulse->event = event;
    pulse->milliseconds = ms;
    pulse->SetEnabled(false);  // re-enabled so the listing sees the fields set
    pulse->SetEnabled(true);
    return pulse;
}

// Only switched-on pulses of live objects answer for their event; the first one listed wins.
TEST(HapticPulse, OnlyEnabledPulsesOfLiveObjectsAnswerForTheirEvent) {
    testing_support::World w;
    engine::GameObject* object = w.Create("Haptics");
    HapticPulse* good = AddPulse(object, "OnGoodEvent", 25);
    AddPulse(object, "OnFinalEvent", 120);
    AddPulse(w.Create("Later"), "OnGoodEvent", 60);
    EXPECT_EQ(HapticPulse::For("OnGoodEvent"), 25);
    EXPECT_EQ(HapticPulse::For("OnFinalEvent"), 120);
    EXPECT_EQ(HapticPulse::For("OnOtherEvent"), 0);

    good->SetEnabled(false);
    EXPECT_EQ(HapticPulse::For("OnGoodEvent"), 60);
    object->SetActive(false);
    EXPECT_EQ(HapticPulse::For("OnFinalEvent"), 0);
    object->SetActive(true);
    EXPECT_EQ(HapticPulse::For("OnFinalEvent"), 120);

    w.scene().Destroy(object);
    w.Tick();
    EXPECT_EQ(HapticPulse::For("OnFinalEvent"), 0);
    EXPECT_EQ(HapticPulse::For("OnGoodEvent"), 60);
}

TEST(HapticPulse, ScenesNameTheEventAndAPulseOfAtMostASecond) {
    struct Case {
        std::string event;
        int ms;
        size_t problems;
    };
    const Case cases[] = {{"OnGoodEvent", 1, 0}, {"OnGoodEvent", 1000, 0}, {"", 25, 1},
                          {"OnGoodEvent", 0, 1}, {"OnGoodEvent", 1001, 1}, {"", -5, 2}};
    for (const Case& c : cases) {
        HapticPulse pulse;
        pulse.event = c.event;
        pulse.milliseconds = c.ms;
        engine::Validation check;
        pulse.Validate(check);
        EXPECT_EQ(check.problems.size(), c.problems) << "'" << c.event << "' " << c.ms;
    }
}

}  // namespace
