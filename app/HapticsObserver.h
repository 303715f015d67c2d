#pragma once
// Turns the game events the scene's HapticPulse components name into haptic pulses, while the
// player's vibration switch is on. Only a platform that can vibrate installs one. While it lives
// it is the active event trace; it hands every event on to the trace that was active before.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/EventTrace.h"

namespace app {

class HapticsObserver : public game::EventTrace {
public:
    explicit HapticsObserver(engine::Engine& engine);
    ~HapticsObserver() override;
    HapticsObserver(const HapticsObserver&) = delete;
    HapticsObserver& operator=(const HapticsObserver&) = delete;

    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override;

private:
    engine::Engine& _engine;  // whose scene names the pulses
    game::EventTrace* _next = nullptr;
};

}  // namespace app
