/*
 * Checks which pulse length a scene gives for an event and what a pulse must hold to pass
 * validation. HapticPulse::For looks through one scene's pulses and gives milliseconds, or 0 when
 * none answers. The first test takes one scene through disabling, deactivating and destroying, so
 * each step depends on the state left before it.
 */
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
    return pulse;
}

// Only switched-on pulses of live objects answer for their event; the first one made wins, also
// over one switched on again after it.
TEST(HapticPulse, OnlyEnabledPulsesOfLiveObjectsAnswerForTheirEvent) {
    testing_support::World w;
    engine::GameObject* object = w.Create("Haptics");
    HapticPulse* good = AddPulse(object, "OnGoodEvent", 25);
    AddPulse(object, "OnFinalEvent", 120);
    // A longer pulse for an event already taken: the 25 below shows that neither the longest nor
    // the latest wins, and the 60 that the lookup moves on to this one.
    AddPulse(w.Create("Later"), "OnGoodEvent", 60);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnGoodEvent"), 25);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnFinalEvent"), 120);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnOtherEvent"), 0);

    good->SetEnabled(false);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnGoodEvent"), 60);
    good->SetEnabled(true);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnGoodEvent"), 25);
    object->SetActive(false);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnFinalEvent"), 0);
    object->SetActive(true);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnFinalEvent"), 120);

    w.scene().Destroy(object);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnFinalEvent"), 0) << "destroyed, not yet deleted";
    w.Tick();
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnFinalEvent"), 0);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnGoodEvent"), 60);

    // Another engine's scene has pulses of its own only.
    testing_support::World other;
    // The first world still answers 60 for this event, so 0 here shows that the lookup keeps to
    // its scene.
    EXPECT_EQ(HapticPulse::For(other.scene(), "OnGoodEvent"), 0);
    AddPulse(other.Create("Haptics"), "OnGoodEvent", 5);
    EXPECT_EQ(HapticPulse::For(other.scene(), "OnGoodEvent"), 5);
    EXPECT_EQ(HapticPulse::For(w.scene(), "OnGoodEvent"), 60);
}

TEST(HapticPulse, ScenesNameTheEventAndAPulseOfAtMostASecond) {
    struct Case {
        std::string event;
        int ms;
        size_t problems;
    };
    // Both ends of 1 to 1000 are allowed. The last case breaks both rules and must give two
    // problems, so validation may not stop at the first.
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
