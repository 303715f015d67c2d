#pragma once
// What the loader keeps per engine: the assets root that file paths are relative to, and the
// templates already loaded into the engine's template store, by path. Templates survive scene
// reloads; the cache holds weak handles, so an entry whose engine is gone reads as not loaded.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::data {

class TemplateLibrary {
public:
    static TemplateLibrary& Of(Engine& engine);

    std::string assetsRoot = ".";

    // The file's full path: `path` under the assets root, unless it is absolute.
    std::string Resolve(const std::string& path) const;
    // The key a template is cached under: the path as written, normalised.
    static std::string Key(const std::string& path);

    GameObject* Find(const std::string& key) const;
    void Add(const std::string& key, GameObject* root);

    // Templates being loaded right now, outermost first, to catch files that use each other.
    std::vector<std::string> loading;

private:
    std::map<std::string, Handle<GameObject>> _roots;
};

}  // namespace engine::data
