#pragma once
// What the loader keeps per engine: the assets root that file paths are relative to, and the
// templates already loaded into the engine's template store, by path. Templates survive scene
// reloads. The engine owns it (engine.GetOrAdd<TemplateLibrary>()), so it ends with the engine
// whose template store it indexes.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::data {

class TemplateLibrary : public Subsystem {
public:
    std::string assetsRoot = ".";

    // The file's full path: `path` under the assets root, unless it is absolute. For the paths
    // the program itself names (the scene list, the command line).
    std::string Resolve(const std::string& path) const;
    // The full path of a file a scene file names: `path` must be relative to the assets root and
    // lead, once symbolic links are followed, to somewhere inside it. False, with the reason in
    // `why`, otherwise.
    bool ResolveInside(const std::string& path, std::string& full, std::string& why) const;
    // The key a template is cached under: the path as written, normalised.
    static std::string Key(const std::string& path);

    GameObject* Find(const std::string& key) const;
    void Add(const std::string& key, GameObject* root);
    // Forgets every loaded template, so that the next use reads its file again (after the
    // overrides changed). The old roots stay in the template store until the engine ends.
    void Forget() { _roots.clear(); }

    // A load of a file and the templates it uses, nested or not, for as long as it lives: the
    // failures remembered for MarkFailed are forgotten when the outermost load ends.
    class Session {
    public:
        explicit Session(TemplateLibrary& library) : _library(library) { ++_library._loads; }
        ~Session() { _library.EndLoad(); }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

    private:
        TemplateLibrary& _library;
    };
    // The template `key` is being read and built for as long as this lives, however the
    // building returns.
    class Building {
    public:
        Building(TemplateLibrary& library, const std::string& key) : _library(library) {
            _library._loading.push_back(key);
        }
        ~Building() { _library._loading.pop_back(); }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;

    private:
        TemplateLibrary& _library;
    };
    // Templates being loaded right now, outermost first, to catch files that use each other.
    const std::vector<std::string>& Loading() const { return _loading; }
    bool IsLoading(const std::string& key) const;
    // A template that failed is tried once per load, however often the files name it, and its
    // problems are reported once.
    void MarkFailed(const std::string& key) { _failed.insert(key); }
    bool Failed(const std::string& key) const { return _failed.count(key) != 0; }

private:
    void EndLoad();

    struct Resolved {
        bool ok = false;
        std::string full, why;
    };
    bool ResolveNow(const std::string& path, std::string& full, std::string& why) const;

    std::map<std::string, Handle<GameObject>> _roots;
    std::vector<std::string> _loading;
    std::set<std::string> _failed;
    // Paths resolved during the current load, by path as written: a level names the same few
    // sounds and templates hundreds of times, and each resolution walks the links of every
    // folder on the way. Forgotten when the outermost load ends, so a link changed between
    // loads (a designer's edit) is followed again.
    mutable std::map<std::string, Resolved> _resolved;
    int _loads = 0;  // loads in progress
};

}  // namespace engine::data
