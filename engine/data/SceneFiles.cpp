/*
 * Turns the text of a scene or template file into live objects: the text is parsed, patched with
 * the engine's overrides, built, and then either kept or taken back whole. Scenes and templates
 * share these steps and differ in where the objects go and in the single root a template must
 * have. The builder is handed a callback into this code for the templates that fields name, so one
 * load can start others inside it. The engine's TemplateLibrary is the state they share: finished
 * roots, keys being loaded and keys that failed.
 */
#include "engine/data/SceneFiles.h"

#include <algorithm>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/SceneOverrides.h"
#include "engine/data/SceneText.h"
#include "engine/data/TemplateLibrary.h"

namespace engine::data {

using json = SceneJson;

namespace {

// Declared ahead because the calls form a loop: LoadTemplateText builds through BuildWhole, whose
// builder holds the callback from TemplatesOf, which leads to TemplateForField and from there to
// LoadTemplateText again.
GameObject* TemplateForField(Engine& engine, const std::string& path, const std::string& jsonPath,
                             LoadErrors& errors);
GameObject* LoadTemplateText(Engine& engine, const std::string& key, const std::string& text,
                             std::vector<std::string>& errors);

// Applies the engine's overrides of file `key` to its JSON; false if one of them was at fault.
bool Patch(Engine& engine, const std::string& key, SceneJson& doc, std::vector<std::string>& out,
           OverridePatch& patch) {
    SceneOverrides* kept = engine.Find<SceneOverrides>();
    if (!kept)
        return true;
    // Problems are only ever appended to `out`, so a longer list afterwards means an override
    // failed.
    size_t before = out.size();
    patch.Apply(kept->overrides, key, doc, out);
    // One applied override is enough to record the file, even if another of its overrides failed.
    // A file loaded twice is listed twice, which is harmless as UnusedOverrides only looks for its
    // presence.
    if (patch.Applied() > 0)
        kept->patchedFiles.push_back(key);
    return out.size() == before;
}

SceneBuilder::TemplateLoader TemplatesOf(Engine& engine) {
    // Holds the engine by reference, so the loader must not outlive it.
    return [&engine](const std::string& path, const std::string& jsonPath, LoadErrors& errors) {
        return TemplateForField(engine, path, jsonPath, errors);
    };
}

// Builds the file into `into` with every Awake held back until the whole file is known to be
// sound; a file with any problem is taken back before anything of it woke, leaving `into` as it
// was. Template files must have one root. The roots in file order, or nothing.
std::optional<std::vector<GameObject*>> BuildWhole(Engine& engine, Scene& into, const json& doc,
                                                   LoadErrors& errors, bool isTemplate) {
    // Declared first and so destroyed last: both the checks and the Unmake below run while the
    // batch is still open.
    Scene::AwakeBatch batch(into);
    // `errors` may already hold messages, so each check below compares with this count and not
    // with zero.
    size_t before = errors.Count();
    SceneBuilder builder(into, errors, engine.GetOrAdd<TemplateLibrary>(), TemplatesOf(engine));
    builder.Build(doc);
    // Skipped after a failed build, so the messages are then those of the build alone.
    if (errors.Count() == before)
        builder.ValidateComponents();
    std::vector<GameObject*> roots = builder.Roots();
    // With roots A and B the message names B. A scene skips this check and may have no roots or
    // several.
    if (isTemplate && errors.Count() == before) {
        if (roots.empty())
            errors.Add("/objects", "expected at least one object, the template's root");
        else if (roots.size() > 1)
            errors.Add("/objects", "expected a single root object in a template, '" +
                                       roots[1]->name + "' is a second one");
    }
    if (errors.Count() == before)
        return roots;
    into.Unmake(builder.Objects());
    return std::nullopt;
}

GameObject* LoadTemplateText(Engine& engine, const std::string& key, const std::string& text,
                             std::vector<std::string>& out) {
    TemplateLibrary& library = engine.GetOrAdd<TemplateLibrary>();
    LoadErrors errors(key, out);
    const DocArena arena;  // outlives the document
    auto doc = ParseSceneDoc(text, errors);
    OverridePatch patch;
    // Taken after parsing, so Redirect looks only at messages of the build. Those of the overrides
    // themselves never reach it, because a false Patch ends the load first.
    size_t first = out.size();
    if (!doc || !Patch(engine, key, *doc, out, patch))
        return nullptr;
    // Must be in place before BuildWhole, which can come back to this same key through a field;
    // TemplateForField then finds it among the keys being loaded.
    const TemplateLibrary::Building building{library, key};
    auto roots = BuildWhole(engine, engine.templates(), *doc, errors, true);
    // Comes before the early return, since a failed build is when the messages matter.
    patch.Redirect(out, first);
    if (!roots)
        return nullptr;
    // Added only once the whole file is sound, so Find cannot hand out a half-built root.
    library.Add(key, roots->front());
    return roots->front();
}

// Keys "a.json" and "b.json" with last "a.json" give "a.json -> b.json -> a.json".
std::string Chain(const std::vector<std::string>& keys, const std::string& last) {
    std::string chain;
    for (auto& k : keys)
        chain += k + " -> ";
    return chain + last;
}

// Reads a template file the caller has not loaded yet; false after reporting why at `jsonPath`.
bool ReadTemplateText(const TemplateLibrary& library, const std::string& key,
                      const std::string& jsonPath, LoadErrors& errors, std::string& text) {
    std::string file, why;
    if (!library.ResolveInside(key, file, why)) {
        errors.Add(jsonPath, why);
        return false;
    }
    // Here `why` is only the end of a sentence, such as "was not found", while ResolveInside above
    // gives a complete message.
    if (!ReadRegularFile(file, kMaxSceneFileBytes, text, why)) {
        errors.Add(jsonPath, "expected a readable template file under the assets folder, '" + key +
                                 "' " + why);
        return false;
    }
    return true;
}

GameObject* TemplateForField(Engine& engine, const std::string& path, const std::string& jsonPath,
                             LoadErrors& errors) {
    TemplateLibrary& library = engine.GetOrAdd<TemplateLibrary>();
    std::string key = TemplateLibrary::Key(path);
    // The order of the checks matters: a finished template is returned before anything else, and
    // nothing is read from disk until the failed, cycle and nesting checks have passed.
    if (GameObject* cached = library.Find(key))
        return cached;
    // The file's own messages were written at its first failure, so another field naming it gets
    // one line and no second attempt.
    if (library.Failed(key)) {
        errors.Add(jsonPath, "expected a template that loads, '" + key + "' has the errors above");
        return nullptr;
    }
    if (library.IsLoading(key)) {
        errors.Add(jsonPath, "expected a template that does not contain itself: " +
                                 Chain(library.Loading(), key));
        return nullptr;
    }
    // Each template in use holds a few frames of the loader on the stack.
    if (library.Loading().size() >= static_cast<size_t>(kMaxTemplateNesting)) {
        // The list does not hold this key yet: with a limit of 3, the fourth nested template is
        // refused.
        errors.Add(jsonPath, "expected templates nested at most " +
                                 std::to_string(kMaxTemplateNesting) +
                                 " deep: " + Chain(library.Loading(), key));
        return nullptr;
    }
    std::string text;
    if (!ReadTemplateText(library, key, jsonPath, errors, text))
        return nullptr;
    std::vector<std::string> inner;
    GameObject* root = LoadTemplateText(engine, key, text, inner);
    // These messages already start with the template's own file name, so they are passed on as
    // they stand.
    for (auto& m : inner)
        errors.AddRaw(m);
    if (!root) {
        library.MarkFailed(key);
        // This adds a problem to the file that names the template too, so that file fails as well.
        errors.Add(jsonPath, "expected a template that loads, '" + key + "' has the errors above");
    }
    return root;
}

}  // namespace

void SetAssetsRoot(Engine& engine, const std::string& root) {
    engine.GetOrAdd<TemplateLibrary>().assetsRoot = root;
}

// The reference is to the library's own string, so it shows any later SetAssetsRoot.
const std::string& AssetsRoot(Engine& engine) {
    return engine.GetOrAdd<TemplateLibrary>().assetsRoot;
}

void InstallSceneLoader(Engine& engine, const std::string& assetsRoot) {
    SetAssetsRoot(engine, assetsRoot);
    engine.SetSceneLoader([&engine](Scene& into, const std::string& path) {
        std::vector<std::string> errors;
        bool ok = LoadFile(engine, into, path, errors);
        // Logged after the load has ended, when Redirect has already rewritten the messages about
        // overridden values.
        for (auto& e : errors)
            Log::Error(e);
        return ok;
    });
}

bool LoadFile(Engine& engine, Scene& into, const std::string& path,
              std::vector<std::string>& errors) {
    std::string text, why;
    // Resolve keeps an absolute path as it is, so a scene may lie outside the assets folder,
    // unlike a template.
    std::string file = engine.GetOrAdd<TemplateLibrary>().Resolve(path);
    if (!ReadRegularFile(file, kMaxSceneFileBytes, text, why)) {
        LoadErrors(path, errors).Add("", "expected a readable scene file, '" + file + "' " + why);
        return false;
    }
    return LoadFromString(engine, into, text, path, errors);
}

bool LoadFromString(Engine& engine, Scene& into, const std::string& text, const std::string& name,
                    std::vector<std::string>& out) {
    const TemplateLibrary::Session session(engine.GetOrAdd<TemplateLibrary>());
    LoadErrors errors(name, out);
    const DocArena arena;  // outlives the document
    auto doc = ParseSceneDoc(text, errors);
    OverridePatch patch;
    size_t first = out.size();
    if (!doc || !Patch(engine, TemplateLibrary::Key(name), *doc, out, patch))
        return false;
    // A scene without objects yields an empty list of roots, which still counts as success.
    bool ok = BuildWhole(engine, into, *doc, errors, false).has_value();
    patch.Redirect(out, first);
    return ok;
}

GameObject* LoadTemplate(Engine& engine, const std::string& path,
                         std::vector<std::string>& errors) {
    TemplateLibrary& library = engine.GetOrAdd<TemplateLibrary>();
    const TemplateLibrary::Session session(library);
    std::string key = TemplateLibrary::Key(path);
    if (GameObject* cached = library.Find(key))
        return cached;
    std::string text;
    // No field asked for this template, so reading problems are reported against the file itself
    // with an empty path.
    LoadErrors fileErrors(key, errors);
    if (!ReadTemplateText(library, key, "", fileErrors, text))
        return nullptr;
    return LoadTemplateText(engine, key, text, errors);
}

}  // namespace engine::data
