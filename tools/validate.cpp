// nailrush-validate [--assets DIR] FILE...
// Loads each scene or template file as the game would (every game component type is linked
// in), into a scene that is thrown away, and prints every problem found. Paths inside the
// files are relative to the assets folder (the project's assets/ unless --assets says).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/SceneText.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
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
        std::fprintf(stderr, "usage: nailrush-validate [--assets DIR] FILE...\n");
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
        bool ok = readable && engine::data::LoadFromString(engine, scratch, text, file, errors);
        if (!readable)
            errors.push_back(file + ": " + why);
        for (auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%s: %s\n", file.c_str(), ok ? "ok" : "FAILED");
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
