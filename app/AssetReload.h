#pragma once
// Hot reload (--watch): watches the assets folder while the game runs. Once an edit to a scene,
// template or level file has settled, the whole set is loaded in an engine of its own; if it
// loads, the run is told to restart on it, otherwise the old set keeps playing and the loader's
// problems are shown over the game (and logged) until a later save loads. A half-written file
// is just a set that does not load yet: the next write settles and is tried again.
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
