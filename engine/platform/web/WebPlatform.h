#pragma once
// What the browser offers the engine beyond SDL: the phone's vibration motor, the console as
// the analytics sink, and persistent storage for the user folders.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/AnalyticsSink.h"

namespace engine::web {

// Haptics pulses become navigator.vibrate calls; a browser without it is known to have no motor
// (Haptics::KnownAbsent), so the game can leave out its vibration switch.
void InstallHaptics();

// The page's `prefers-reduced-motion` and the browser's language become SystemPreferences.
void InstallSystemPreferences();

// SDL stamps an input event when the page's handler runs, which on a busy page is a frame or
// more after the touch; this moves the stamp back to the browser's own time of the event, so a
// hold is measured as long as it was. A touchcancel (the system took the gesture over) becomes
// render::PointerTracker's cancel event instead of a finger lift. Call once SDL's video is up.
void InstallInputTiming();

// Ends the press under way without a blow (a pointercancel SDL does not report itself).
void CancelPointer();

// Play reports go to the browser console, one JSON object per line, as the file sink writes
// them.
std::shared_ptr<AnalyticsSink> MakeConsoleAnalyticsSink();

// Watches a folder the page keeps on IndexedDB (shell.js mounts it and loads it before main
// runs): once its files change, they are written back to IndexedDB, so they survive a reload.
class PersistentFolder {
public:
    explicit PersistentFolder(std::filesystem::path folder) : _folder(std::move(folder)) {}
    // Cheap enough for every frame: a look at a handful of file entries.
    void PersistIfChanged();

private:
    std::string Signature() const;

    std::filesystem::path _folder;
    std::string _last;
    bool _first = true;
};

}  // namespace engine::web
