#pragma once
// Scene and template files: loading them into scenes and the template store, and installing
// the loader into the engine. The format is described in assets/README.md.
//
//     engine::data::InstallSceneLoader(engine, assetsDir);
//     engine.SetSceneList({{"Level", "scenes/level.json"}});   // build index 0
//     engine.LoadSceneNow(0);
//
// A file is built with every Awake held back until all of it is known to be sound: a file with
// any problem leaves nothing behind and runs no callback, and every problem is reported as
// "file: /json/path: what was expected".
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace engine::data {

// File paths in scene data (scenes, templates, sounds) are relative to this folder.
void SetAssetsRoot(Engine& engine, const std::string& root);
const std::string& AssetsRoot(Engine& engine);

// Sets the assets root and makes the engine load its scenes with LoadFile, logging the
// problems of a file that fails as errors.
void InstallSceneLoader(Engine& engine, const std::string& assetsRoot);

// Builds the objects of a scene file (path under the assets root) into `into`, every Awake
// after all of them exist and are configured. False, with `into` untouched, if it fails.
bool LoadFile(Engine& engine, Scene& into, const std::string& path,
              std::vector<std::string>& errors);
// The same from text; `name` is the file name used in messages. Any text is safe to pass.
bool LoadFromString(Engine& engine, Scene& into, const std::string& json, const std::string& name,
                    std::vector<std::string>& errors);

// The root of a template in the engine's template store, loaded on first use and kept across
// scene reloads; null if the file fails.
GameObject* LoadTemplate(Engine& engine, const std::string& path, std::vector<std::string>& errors);

}  // namespace engine::data
