#include "engine/platform/HapticPulse.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

std::vector<Handle<HapticPulse>>& Listed() {
    static std::vector<Handle<HapticPulse>> pulses;
    return pulses;
}

}  // namespace

void HapticPulse::Validate(Validation& check) const {
    check.Require(!event.empty(), "event", "the name of a game event");
    check.Require(milliseconds >= 1 && milliseconds <= kLongestPulse, "milliseconds",
                  "1.." + std::to_string(kLongestPulse));
}

void HapticPulse::OnEnable() {
    std::erase_if(Listed(), [](const Handle<HapticPulse>& h) { return !h.Get(); });
    Listed().push_back(Handle<HapticPulse>(this));
}

void HapticPulse::OnDisable() {
    std::erase_if(Listed(),
                  [this](const Handle<HapticPulse>& h) { return !h.Get() || h.Get() == this; });
}

int HapticPulse::For(std::string_view eventName) {
    for (const Handle<HapticPulse>& h : Listed())
        if (const HapticPulse* pulse = h.Get(); pulse && pulse->event == eventName)
            return pulse->milliseconds;
    return 0;
}

}  // namespace engine
