/*
 * Keeps one process-wide handler and one "no motor" flag, both function-local statics so that they
 * exist from their first use. The flag is only stored and reported; Pulse looks at the handler
 * alone.
 */
#include "engine/platform/Haptics.h"

#include <utility>

namespace engine {

namespace {
Haptics::Handler& CurrentHandler() {
    static Haptics::Handler handler;
    return handler;
}
bool& Absent() {
    static bool absent = false;
    return absent;
}
}  // namespace

void Haptics::Pulse(int milliseconds) {
    // Calling an empty std::function would throw, hence the second test.
    if (milliseconds > 0 && CurrentHandler())
        CurrentHandler()(milliseconds);
}

bool Haptics::Available() {
    return static_cast<bool>(CurrentHandler());
}

void Haptics::SetKnownAbsent(bool absent) {
    Absent() = absent;
}

bool Haptics::KnownAbsent() {
    return Absent();
}

void Haptics::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace engine
