#pragma once
// A short haptic pulse on devices that have a vibration motor. What makes the pulse is the
// platform's: the browser build installs one that vibrates the phone; the desktop has none, so
// a pulse there does nothing. Tests install their own to count the pulses.
#include <functional>

namespace engine {

class Haptics {
public:
    using Handler = std::function<void(int milliseconds)>;

    static void Pulse(int milliseconds);
    // An empty handler goes back to doing nothing.
    static void SetHandler(Handler handler);
    // Whether this platform makes pulses at all (the desktop does not).
    static bool Available();
    // Set by a platform that knows there is no motor (a browser without navigator.vibrate), so
    // a switch for vibration would switch nothing. The desktop cannot tell and leaves it unset.
    static void SetKnownAbsent(bool absent);
    static bool KnownAbsent();
};

}  // namespace engine
