#pragma once
// A haptic pulse the scene asks for when a named game event is raised: the scene says which
// moments are felt and for how long. Enabled pulses are listed for whoever hears the events
// (the app, which also honours the player's vibration switch); Haptics makes the pulse.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class HapticPulse : public Component {
    ENGINE_COMPONENT(HapticPulse)
public:
    static constexpr int kLongestPulse = 1000;

    std::string event;
    int milliseconds = 30;

    void Describe(FieldVisitor& v) override {
        v("event", event);
        v("milliseconds", milliseconds);
    }
    void Validate(Validation& check) const override;
    void OnEnable() override;
    void OnDisable() override;

    // The pulse length of the first enabled pulse for that event; 0 when there is none.
    static int For(std::string_view eventName);
};

}  // namespace engine
