// Fuzzes the scene and template loader with any text. Two properties are checked on every
// input, beyond not crashing, leaking or hanging:
//  - a rejected file says why: at least one error message;
//  - an accepted file dumps to text that loads again, and that second load dumps the same.
// Templates the input names resolve under the project's assets, as they would in the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneFiles.h"
#include "game/GameTypes.h"

namespace {

struct Harness {
    engine::Engine engine;
    int quiet = -1;

    Harness() {
        // Components that keep settings (the game's switches) must not touch the user's own.
        std::filesystem::path config = std::filesystem::temp_directory_path() / "nailrush_fuzz";
        std::filesystem::create_directories(config);
        setenv("NAILRUSH_CONFIG_DIR", config.c_str(), 1);
        game::RegisterSceneTypes(engine.Types());
        engine::data::SetAssetsRoot(engine, NAILRUSH_ASSETS);
        // Components log while they wake; millions of such lines would only slow the run.
        quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    }
};

Harness& TheHarness() {
    static Harness* harness = new Harness;  // lives to the end: libFuzzer exits without unwinding
    return *harness;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene_loader_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Loads `text` into a fresh scene and returns its dump; null when the loader rejected it.
nlohmann::json LoadAndDump(engine::Engine& engine, const std::string& text, const char* name,
                           std::vector<std::string>& errors) {
    engine::Scene scene(&engine, name);
    if (!engine::data::LoadFromString(engine, scene, text, name, errors)) {
        if (errors.empty())
            Fail("a rejected file gave no error message", text);
        // What the load built went back before anything of it woke.
        if (scene.ObjectCount() != 0 || !scene.AllComponents().empty())
            Fail("a rejected file left objects behind", text);
        return nullptr;
    }
    return engine::data::DumpScene(scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = TheHarness();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    nlohmann::json first = LoadAndDump(h.engine, text, "fuzz.json", errors);
    if (!first.is_null()) {
        const std::string firstText = first.dump();
        nlohmann::json second = LoadAndDump(h.engine, firstText, "dump.json", errors);
        if (second.is_null()) {
            std::string why;
            for (const std::string& e : errors)
                why += e + "\n";
            Fail("the dump of an accepted file was rejected", firstText + "\n---\n" + why);
        }
        if (second != first)
            Fail("a dump loaded again dumps differently", firstText + "\n---\n" + second.dump());
    }
    // Routines a component started while it woke end with its scene; run one frame so the
    // scheduler and the deferred destruction are exercised too.
    h.engine.Tick(1.0f / 60.0f);
    return 0;
}
