/*
 * Puts itself at the head of the event traces: the trace that was active before gets each event
 * first, then a pulse may follow.
 */
#include "app/HapticsObserver.h"

#include "engine/platform/HapticPulse.h"
#include "engine/platform/Haptics.h"
#include "game/level/GameSettings.h"

namespace app {

HapticsObserver::HapticsObserver(engine::Engine& engine) : _engine(engine) {
    _next = game::EventTrace::Active();
    game::EventTrace::SetActive(this);
}

HapticsObserver::~HapticsObserver() {
    // If another trace was made active later, restoring _next here would drop that one.
    if (game::EventTrace::Active() == this)
        game::EventTrace::SetActive(_next);
}

void HapticsObserver::OnEvent(const char* owner, const char* name,
                              const std::vector<std::string>& args) {
    if (_next)
        _next->OnEvent(owner, name, args);
    if (int ms = engine::HapticPulse::For(_engine.scene(), name);
        ms > 0 && game::GameSettings::IsVibrationEnabled())
        engine::Haptics::Pulse(ms);
}

}  // namespace app
