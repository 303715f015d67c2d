#include "app/SceneSetup.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/LevelList.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "game/GameTypes.h"

namespace app {

namespace {
const char* const kLevelList = "levels/levels.json";
}

bool InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile, int level, std::function<void(int)> onLevel) {
    engine::data::InstallSceneLoader(engine, assetsRoot);
    if (!sceneFile.empty()) {
        // A scene given on the command line is named from where the run started.
        engine.SetSceneList({{"Level", std::filesystem::absolute(sceneFile).string()}});
        return true;
    }
    engine::data::LevelList levels;
    std::vector<std::string> errors;
    if (!levels.Load(assetsRoot, kLevelList, errors)) {
        for (auto& e : errors)
            engine::Log::Error(e);
        return false;
    }
    engine::data::SetOverrides(engine, levels.OverridesFor(level));
    engine.SetSceneList({{"Level", levels.Scene()}});
    engine.SetSceneLoader([&engine, level, onLevel](engine::Scene& into, const std::string& path) {
        if (onLevel)
            onLevel(level);
        std::vector<std::string> problems;
        bool ok = engine::data::LoadFile(engine, into, path, problems);
        for (auto& e : problems)
            engine::Log::Error(e);
        return ok;
    });
    return true;
}

bool CheckScenes(const std::string& assetsRoot, const std::string& sceneFile, int level,
                 std::vector<std::string>& errors) {
    engine::Engine probe;
    game::RegisterSceneTypes(probe.Types());
    probe.Add<engine::PhysicsModule>();  // the scene's physics settings want one
    engine::data::SetAssetsRoot(probe, assetsRoot);
    std::string scene = sceneFile.empty() ? "" : std::filesystem::absolute(sceneFile).string();
    if (scene.empty()) {
        engine::data::LevelList levels;
        if (!levels.Load(assetsRoot, kLevelList, errors))
            return false;
        engine::data::SetOverrides(probe, levels.OverridesFor(level));
        scene = levels.Scene();
    }
    engine::Scene scratch(&probe, scene);
    return engine::data::LoadFile(probe, scratch, scene, errors);
}

}  // namespace app
