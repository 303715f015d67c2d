#pragma once
// Where a run's scenes come from: the level (build index 0) from the assets folder, or the
// scene file given with --scene in its place, so reloading the level reloads that file.
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Installs the scene-file loader and the scene list (the level, "Level", at build index 0).
void InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile);

}  // namespace app
