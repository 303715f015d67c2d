#pragma once
// Hot reload (--watch): watches the assets folder while the game runs. Once an edit to a scene,
// template or level file has settled, the whole set is loaded in an engine of its own; if it
// loads, the run is told to restart on it, otherwise the old set keeps playing and the loader's
// problems are shown over the game (and logged) until a later save loads. A half-written file
// is just a set that does not load yet: the next write settles and is tried again.
//
// The probe runs between two frames, on the frame path: about 6 to 8 ms for the shipped set, 1 to
// 2 ms for a half-written scene (bench_reload_probe), inside a 60 Hz frame's 16.7 ms even with
// the restart a good save brings. It stays on the game's thread on purpose: an engine built
// elsewhere would share the process-wide state of the running game (the handle table, the
// current engine, the `main` instances components set in Awake, the log's sinks, which the
// trace writes through), so a second thread would race with it.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/FileWatcher.h"

namespace engine::render {
class Renderer;
}

namespace app {

class AssetReload {
public:
    // Loads the set as it is on disk now; false with the problems.
    using Check = std::function<bool(std::vector<std::string>& errors)>;

    // False with the reason when the folder cannot be watched.
    bool Open(const std::string& assets, Check check, std::string& error);
    // Once a frame: true when a settled change loads and the run should restart on it.
    bool Poll(engine::FileWatcher::Clock::time_point now = engine::FileWatcher::Clock::now());
    // The problems of the last save that did not load; empty once one does.
    const std::vector<std::string>& Errors() const { return _errors; }
    // Draws the problems over the finished frame (a run that draws).
    void DrawErrors(engine::render::Renderer& renderer) const;

private:
    engine::FileWatcher _watcher;
    Check _check;
    std::vector<std::string> _errors;
};

}  // namespace app
