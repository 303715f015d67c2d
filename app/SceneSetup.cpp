#include "app/SceneSetup.h"

#include "engine/core/Engine.h"

namespace app {

bool InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile) {
    std::string level = sceneFile.empty() ? assetsRoot + "/scenes/level.json" : sceneFile;
    engine.SetSceneList({{"level", level}});
    // The scene-file loader of engine/data is not in this build yet.
    return false;
}

}  // namespace app
