#pragma once
// Tests stand in for an event's owner: Raise(hammer->OnHammerDefaultHitEvent) raises the signal
// behind the sink, as the hammer itself would. Only tests may do this; game code raises its own
// signals and nobody else's.
#include <utility>

#include "game/core/Signal.h"

namespace game {

struct SignalDoor {
    template <class... Args, class... V>
    static void Raise(Sink<Signal<Args...>>& sink, V&&... args) {
        sink._signal.Raise(std::forward<V>(args)...);
    }
};

}  // namespace game

namespace testing_support {

template <class S, class... V>
void Raise(game::Sink<S>& sink, V&&... args) {
    game::SignalDoor::Raise(sink, std::forward<V>(args)...);
}

}  // namespace testing_support
