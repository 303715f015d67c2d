/*
 * Points the engine at the scene it should load, and can try that load beforehand in a throwaway
 * engine. For a scene file from the command line the loader from InstallSceneLoader is enough. For
 * the level list it is replaced by one that puts the current level's overrides in place and then
 * reads the one scene the levels share. InstallScenes logs problems itself, while CheckScenes
 * hands them to its caller.
 */
#include "app/SceneSetup.h"

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/LevelList.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "game/GameTypes.h"
#include "game/level/PlayerProgress.h"

namespace app {

namespace {
const char* const kLevelList = "levels/levels.json";

// The level list and the level whose overrides the engine holds now.
struct LevelSource {
    engine::data::LevelList levels;
    // 0 until the first load, so a run that starts on level 1 sets that level's overrides.
    int built = 0;
};
}  // namespace

bool InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile, std::function<void(int)> onLevel) {
    engine::data::InstallSceneLoader(engine, assetsRoot);
    if (!sceneFile.empty()) {
        // A scene given on the command line is named from where the run started.
        engine.SetSceneList({{"Level", std::filesystem::absolute(sceneFile).string()}});
        return true;
    }
    auto source = std::make_shared<LevelSource>();
    std::vector<std::string> errors;
    if (!source->levels.Load(assetsRoot, kLevelList, errors)) {
        for (auto& e : errors)
            engine::Log::Error(e);
        return false;
    }
    engine.SetSceneList({{"Level", source->levels.Scene()}});
    // The loader is called long after this function returns, so it shares ownership of the list
    // and of `built`.
    engine.SetSceneLoader([&engine, source, onLevel](engine::Scene& into, const std::string& path) {
        // Asked at each load, not once here: loads of levels 1, 1 and 2 set overrides on the first
        // and the third only.
        const int level = game::PlayerProgress::LevelPlaying();
        // Only a change of level sets new overrides: they make every template load again.
        if (level != source->built) {
            engine::data::SetOverrides(engine, source->levels.OverridesFor(level));
            source->built = level;
        }
        if (onLevel)
            onLevel(level);
        std::vector<std::string> problems;
        bool ok = engine::data::LoadFile(engine, into, path, problems);
        // Problems are logged whether or not the load succeeded; `ok` alone decides the result.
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
        // Overrides go in before LoadFile so the scene is built with them, as in a run. A scene
        // file gets none, and `level` is then not used.
        engine::data::SetOverrides(probe, levels.OverridesFor(level));
        scene = levels.Scene();
    }
    // Declared after the engine it points to, so it is destroyed before it.
    engine::Scene scratch(&probe, scene);
    return engine::data::LoadFile(probe, scratch, scene, errors);
}

}  // namespace app
