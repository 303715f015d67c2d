#pragma once
// A haptic pulse the scene asks for when a named game event is raised: the scene says which
// moments are felt and for how long. Whoever hears the events (the app, which also honours the
// player's vibration switch) asks the scene for the pulse; Haptics makes it.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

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

    // The pulse length of the scene's first pulse (in creation order) for that event that is
    // switched on and whose object is active; 0 when there is none. Reads the list of pulses the
    // scene keeps anyway, so nothing outside the scene has to keep one in step.
    static int For(const Scene& scene, std::string_view eventName);
};

}  // namespace engine
