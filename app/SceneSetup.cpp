#include "app/SceneSetup.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/data/SceneFiles.h"

namespace app {

void InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile) {
    engine::data::InstallSceneLoader(engine, assetsRoot);
    // A scene given on the command line is named from where the run started, not the assets.
    std::string level =
        sceneFile.empty() ? "scenes/level.json" : std::filesystem::absolute(sceneFile).string();
    engine.SetSceneList({{"Level", level}});
}

}  // namespace app
