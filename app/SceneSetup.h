#pragma once
// Where a run's scenes come from: the level (build index 0) from the assets folder, or the
// scene file given with --scene in its place, so reloading the level reloads that file.
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Installs the scene list and the scene-file loader. False when no loader is available in this
// build (the run then starts with an empty scene).
bool InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile);

}  // namespace app
