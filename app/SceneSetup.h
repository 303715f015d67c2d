#pragma once
// Where a run's scenes come from: a level of the level list (levels/levels.json in the assets
// folder: the level scene with that level's overrides), or the scene file given with --scene in
// its place. Each load builds the level the game is playing then (game::PlayerProgress), so
// Restart reloads the same level and the end panel's next level loads the one after it.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// Installs the scene-file loader and the scene list (the level, "Level", at build index 0).
// `onLevel` hears the number of the level each load of the level list's scene is about to
// build. False, after logging why, when the level list cannot be used.
bool InstallScenes(engine::Engine& engine, const std::string& assetsRoot,
                   const std::string& sceneFile, std::function<void(int)> onLevel = {});

// Whether the scenes InstallScenes would install load as they are on disk now: the level list,
// the level's scene with its overrides and every template it uses, built in an engine of its
// own that is thrown away. False with the loader's problems in `errors`.
bool CheckScenes(const std::string& assetsRoot, const std::string& sceneFile, int level,
                 std::vector<std::string>& errors);

}  // namespace app
