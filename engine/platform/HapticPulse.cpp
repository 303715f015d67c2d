/*
 * Checks a pulse's fields and answers which pulse length a scene gives for an event, by a linear
 * walk that stops at the first match.
 */
#include "engine/platform/HapticPulse.h"

#include <string>

namespace engine {

void HapticPulse::Validate(Validation& check) const {
    check.Require(!event.empty(), "event", "the name of a game event");
    check.Require(milliseconds >= 1 && milliseconds <= kLongestPulse, "milliseconds",
                  "1.." + std::to_string(kLongestPulse));
}

int HapticPulse::For(const Scene& scene, std::string_view eventName) {
    for (const Component* c : scene.OfType<HapticPulse>()) {
        const auto* pulse = static_cast<const HapticPulse*>(c);
        // A pulse that is switched off is passed over, so a later one for the same event can
        // answer instead.
        if (!pulse->IsDestroyed() && pulse->IsActiveAndEnabled() && pulse->event == eventName)
            return pulse->milliseconds;
    }
    return 0;
}

}  // namespace engine
