// nailrush-validate [--assets DIR] FILE...
// nailrush-validate --describe [TYPE...]
// Loads each scene or template file as the game would (every game component type is linked
// in), into a scene that is thrown away, and prints every problem found. Paths inside the
// files are relative to the assets folder (the project's assets/ unless --assets says).
// A level list (a file with "levels") is checked by building every listed level and a few of
// the levels its rule makes past the list, the furthest one included.
// --describe prints, as JSON, every field a scene file may set on each component type (or on
// the types named): its kind, what a file may write for it (with the range and unit), and its
// default. It reads the same field records the loader checks files against.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/FieldRecords.h"
#include "engine/data/LevelList.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/SceneText.h"
#include "engine/physics/PhysicsModule.h"
#include "game/GameTypes.h"

namespace {

// Builds level `level` of the list in an engine of its own, as a run would.
bool CheckLevel(const std::string& assets, const engine::data::LevelList& list, int level,
                std::vector<std::string>& errors) {
    engine::Engine engine;
    game::RegisterSceneTypes(engine.Types());
    engine.Add<engine::PhysicsModule>();  // the scene's physics settings want one
    engine::data::SetAssetsRoot(engine, assets);
    engine::data::SetOverrides(engine, list.OverridesFor(level));
    engine::Scene scratch(&engine, list.Scene());
    size_t before = errors.size();
    engine::data::LoadFile(engine, scratch, list.Scene(), errors);
    for (auto& e : engine::data::UnusedOverrides(engine))
        errors.push_back(e);
    for (size_t i = before; i < errors.size(); ++i)
        errors[i] = "level " + std::to_string(level) + ": " + errors[i];
    return errors.size() == before;
}

bool CheckLevelList(const std::string& assets, const nlohmann::json& doc, const std::string& file,
                    std::vector<std::string>& errors) {
    engine::data::LevelList list;
    if (!list.Parse(doc, file, errors))
        return false;
    std::vector<int> levels;
    for (int n = 1; n <= list.Listed() + 10; ++n)
        levels.push_back(n);
    levels.push_back(list.Listed() + 100);
    levels.push_back(engine::data::kMaxLevel);
    bool ok = true;
    for (int n : levels)
        ok = CheckLevel(assets, list, n, errors) && ok;
    return ok;
}

// The parsed level list, or nothing for any other file (a scene, a template, not JSON).
std::optional<nlohmann::json> AsLevelList(const std::string& text, const std::string& file) {
    std::vector<std::string> ignored;
    engine::data::LoadErrors errors(file, ignored);
    auto doc = engine::data::ParseSceneText(text, errors);
    if (doc && doc->is_object() && doc->contains("levels"))
        return doc;
    return std::nullopt;
}

int Describe(const std::vector<std::string>& types) {
    engine::Engine engine;
    game::RegisterSceneTypes(engine.Types());
    nlohmann::json all = engine::data::DescribeTypes(engine.Types());
    if (types.empty()) {
        std::printf("%s\n", all.dump(2).c_str());
        return 0;
    }
    nlohmann::json some = nlohmann::json::object();
    for (const std::string& type : types) {
        if (!all.contains(type)) {
            std::fprintf(stderr, "nailrush-validate: no component type '%s'\n", type.c_str());
            return 2;
        }
        some[type] = all[type];
    }
    std::printf("%s\n", some.dump(2).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--describe")
        return Describe(std::vector<std::string>(argv + 2, argv + argc));
    std::string assets = NAILRUSH_ASSETS;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::fprintf(stderr,
                     "usage: nailrush-validate [--assets DIR] FILE...\n"
                     "       nailrush-validate --describe [TYPE...]\n");
        return 2;
    }
    engine::Engine engine;
    game::RegisterSceneTypes(engine.Types());
    engine::data::SetAssetsRoot(engine, assets);
    int failed = 0;
    for (const std::string& file : files) {
        // Files named on the command line are relative to where the tool runs.
        std::string text, why;
        bool readable =
            engine::data::ReadRegularFile(file, engine::data::kMaxSceneFileBytes, text, why);
        engine::Scene scratch(&engine, file);
        std::vector<std::string> errors;
        bool ok = false;
        if (auto list = readable ? AsLevelList(text, file) : std::nullopt)
            ok = CheckLevelList(assets, *list, file, errors);
        else
            ok = readable && engine::data::LoadFromString(engine, scratch, text, file, errors);
        if (!readable)
            errors.push_back(file + ": " + why);
        for (auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%s: %s\n", file.c_str(), ok ? "ok" : "FAILED");
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
