/*
 * Connects engine services to the browser through inline JavaScript. The install functions are
 * set-up calls: they register a vibration handler, copy the page's preferences and put a filter on
 * SDL's events that corrects time stamps and turns touches the browser cancelled into cancel
 * events. The folder watcher compares a text signature of a directory from call to call and asks
 * the page to save when it differs.
 */
#include "engine/platform/web/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Haptics.h"
#include "engine/platform/SystemPreferences.h"
#include "engine/render/PointerTracker.h"

namespace engine::web {

namespace {

class ConsoleAnalyticsSink : public AnalyticsSink {
public:
    void GameStarted() override { Write({{"event", "game_started"}}); }
    void GameFinished(float score) override {
        Write({{"event", "game_finished"}, {"score", score}});
    }

private:
    static void Write(const nlohmann::json& line) {
        std::string text = "analytics " + line.dump();
        // JavaScript receives only the address of the text and reads it during the call, while the
        // string is still alive.
        EM_ASM({ console.log(UTF8ToString($0)); }, text.c_str());
    }
};

bool IsPointerEvent(Uint32 type) {
    switch (type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return true;
        default:
            return false;
    }
}

// SDL calls this while the page's event handler runs, so window.event is the browser's event
// behind the SDL one: its timeStamp is when it happened, on performance.now()'s clock.
int StampWithBrowserTime(void*, SDL_Event* event) {
    // SDL drops an event whose filter returns 0, so every path here returns 1.
    if (!IsPointerEvent(event->type))
        return 1;
    // The event's age in whole milliseconds, held to 0..1000; without a browser event it is 0 and
    // the stamp stays. An event from 5000 handled at 5016.4 has age 16, so an SDL stamp of 5040
    // becomes 5024.
    const int age = EM_ASM_INT({
        const e = typeof window != 'undefined' ? window.event : undefined;
        if (!e || !(e.timeStamp > 0))
            return 0;
        return Math.max(0, Math.min(1000, Math.round(performance.now() - e.timeStamp)));
    });
    event->common.timestamp -= static_cast<Uint32>(age);
    const bool cancelled = EM_ASM_INT({
        const e = typeof window != 'undefined' ? window.event : undefined;
        return e && e.type == 'touchcancel' ? 1 : 0;
    });
    if (event->type == SDL_FINGERUP && cancelled) {
        // Saved first, because clearing the event wipes the corrected stamp along with the
        // finger's data.
        const Uint32 timestamp = event->common.timestamp;
        *event = SDL_Event{};
        event->type = render::PointerTracker::CancelEventType();
        event->common.timestamp = timestamp;
    }
    return 1;
}

}  // namespace

void InstallHaptics() {
    if (!EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; })) {
        Haptics::SetKnownAbsent(true);
        return;
    }
    Haptics::SetHandler([](int milliseconds) { EM_ASM({ navigator.vibrate($0); }, milliseconds); });
}

void InstallSystemPreferences() {
    SystemPreferences::SetReducedMotion(EM_ASM_INT({
        return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
                   ? 1
                   : 0;
    }));
    char language[64] = {};
    // stringToUTF8 writes no more than the given size, terminator included, so a longer tag is cut
    // short.
    EM_ASM({ stringToUTF8(String(navigator.language || ''), $0, $1); }, language, sizeof language);
    SystemPreferences::SetLanguage(language);
}

void InstallInputTiming() {
    SDL_SetEventFilter(StampWithBrowserTime, nullptr);
}

void CancelPointer() {
    SDL_Event event{};
    event.type = render::PointerTracker::CancelEventType();
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

std::shared_ptr<AnalyticsSink> MakeConsoleAnalyticsSink() {
    return std::make_shared<ConsoleAnalyticsSink>();
}

void PersistentFolder::PersistIfChanged() {
    std::string now = Signature();
    // The first call only records what is there, so files just loaded from storage are not written
    // straight back.
    if (_first) {
        _first = false;
        _last = now;
        return;
    }
    if (now == _last)
        return;
    _last = now;
    EM_ASM({
        if (Module.persistStorage)
            Module.persistStorage();
    });
}

// Every atomic write renames a new file into place, so the inode changes with each write.
std::string PersistentFolder::Signature() const {
    std::string out;
    // With an error code, a folder that cannot be opened gives an empty signature instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0)
            continue;
        out += entry.path().filename().string() + ":" + std::to_string(info.st_ino) + ":" +
               std::to_string(info.st_size) + ":" + std::to_string(info.st_mtime) + ";";
    }
    return out;
}

}  // namespace engine::web
