/*
 * Traces live components back to their entries in a scene file and writes edited field values
 * there. FindSource matches the object by its name path and its rank among objects with the same
 * path, then the component by its rank among those of its type, and returns a JSON pointer.
 * SaveEdits gathers the changed text of each file in memory and writes the files only after all
 * edits were applied. An edit that cannot be placed is reported and does not stop the others.
 */
#include "engine/tools/SceneSave.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneFiles.h"
#include "engine/storage/FileIo.h"
#include "engine/tools/JsonTextEdit.h"

namespace engine::tools {
namespace {

// Scene files are at most this long (the loader's own limit).
constexpr size_t kMaxSceneBytes = 16u << 20;
// Deeper parent chains are refused by the loader; a longer walk here is a cycle.
constexpr int kMaxParents = 1000;

// Must build paths in the same form as FilePaths, root first and joined by slashes, as in
// "Level/Enemies/Bat", because FindSource compares the two as strings.
std::string LivePath(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// The name path of every object entry of a parsed scene file, by entry index.
std::vector<std::string> FilePaths(const nlohmann::json& objects) {
    std::unordered_map<std::string, size_t> byId;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("id") && objects[i]["id"].is_string())
            byId.emplace(objects[i]["id"].get<std::string>(), i);
    // An entry without a name goes by its id, and without either by an empty string.
    auto nameOf = [&](size_t i) {
        const nlohmann::json& o = objects[i];
        if (o.contains("name") && o["name"].is_string())
            return o["name"].get<std::string>();
        return o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "";
    };
    std::vector<std::string> paths(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        // The path of an entry that is not an object stays empty, but its slot remains, so
        // positions in `paths` are still indices into the file's "objects".
        if (!objects[i].is_object())
            continue;
        std::string path = nameOf(i);
        size_t at = i;
        // The bound ends the walk when parents form a cycle. A parent id that no entry has ends it
        // too, and the path built so far is kept.
        for (int depth = 0; depth < kMaxParents; ++depth) {
            const nlohmann::json& o = objects[at];
            if (!o.contains("parent") || !o["parent"].is_string())
                break;
            auto parent = byId.find(o["parent"].get<std::string>());
            if (parent == byId.end())
                break;
            at = parent->second;
            path = nameOf(at) + "/" + path;
        }
        paths[i] = std::move(path);
    }
    return paths;
}

// The live object's place among the live objects of the same name path, and how many there are.
void LiveRank(const GameObject& object, const std::string& path, size_t& rank, size_t& count) {
    // Counts from 0 and leaves out destroyed objects: the second of three live objects with the
    // same path gets rank 1 and count 3. FindSource uses the rank to pick among the file's
    // entries, so it relies on the scene listing such objects in file order.
    rank = count = 0;
    for (const auto& other : object.scene().Objects()) {
        if (other->IsDestroyed() || LivePath(*other) != path)
            continue;
        if (other.get() == &object)
            rank = count;
        ++count;
    }
}

// Counts the live components of the same type that come before `c`; the first one has rank 0.
size_t RankAmongType(const Component& c) {
    size_t rank = 0;
    for (const auto& other : c.gameObject().Components()) {
        if (other.get() == &c)
            break;
        if (std::string(other->TypeName()) == c.TypeName() && !other->IsDestroyed())
            ++rank;
    }
    return rank;
}

bool ReadScene(Engine& engine, const std::string& file, nlohmann::json& doc, std::string& text,
               std::string& why) {
    const std::filesystem::path full = std::filesystem::path(data::AssetsRoot(engine)) / file;
    if (!ReadWholeFile(full, text, why, kMaxSceneBytes))
        return false;
    // With exceptions off, a syntax error gives a discarded value, which is tested below. `doc`
    // serves only for looking things up; edits are made in `text`, which keeps the file's layout.
    doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") ||
        !doc["objects"].is_array()) {
        why = file + " is no scene file";
        return false;
    }
    return true;
}

}  // namespace

bool FindSource(Engine& engine, const Component& c, ComponentSource& out, std::string& why) {
    const Scene& scene = c.gameObject().scene();
    const int index = scene.BuildIndex();
    // A template store, or a scene whose index is outside the engine's scene list, has no file to
    // look in.
    if (scene.IsTemplateStore() || index < 0 ||
        index >= static_cast<int>(engine.SceneList().size())) {
        why = "it is in no scene file";
        return false;
    }
    out.file = engine.SceneList()[static_cast<size_t>(index)].path;
    std::string text;
    nlohmann::json doc;
    if (!ReadScene(engine, out.file, doc, text, why))
        return false;
    const nlohmann::json& objects = doc["objects"];
    const std::string path = LivePath(c.gameObject());
    std::vector<size_t> entries;
    const std::vector<std::string> paths = FilePaths(objects);
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == path)
            entries.push_back(i);
    size_t rank = 0, count = 0;
    LiveRank(c.gameObject(), path, rank, count);
    // Ranks only pair up when the file and the scene hold equally many objects of this path. If
    // one of three was destroyed or a fourth was spawned, the rank could point at another object's
    // entry, so the edit is refused.
    if (entries.empty() || entries.size() != count) {
        why = entries.empty() ? "'" + path + "' is not in " + out.file + " (made at run time?)"
                              : std::to_string(count) + " objects are named '" + path + "', " +
                                    std::to_string(entries.size()) + " in " + out.file;
        return false;
    }
    const size_t entry = entries[rank];
    const size_t typeRank = RankAmongType(c);
    const nlohmann::json& components = objects[entry].value("components", nlohmann::json::array());
    size_t seen = 0;
    for (size_t j = 0; components.is_array() && j < components.size(); ++j) {
        const nlohmann::json& comp = components[j];
        // `seen` goes up only for entries of the right type, since it is tested last. For types A,
        // B, A and a type rank of 1, the first A is passed over, B is not counted, and the pointer
        // ends in /components/2.
        if (!comp.is_object() || comp.value("type", "") != c.TypeName() || seen++ != typeRank)
            continue;
        out.pointer = "/objects/" + std::to_string(entry) + "/components/" + std::to_string(j);
        return true;
    }
    why =
        std::string(c.TypeName()) + " of '" + path + "' is not in " + out.file + " (a template's?)";
    return false;
}

SaveResult SaveEdits(Engine& engine, const std::vector<FieldEdit>& edits) {
    SaveResult result;
    struct Pending {
        std::string text;
        int edits = 0;
    };
    // Edits to the same file share one text, so each builds on those before it. FindSource reads
    // the file on disk again each time, yet its pointer also fits the changed text, because edits
    // touch only an entry's "fields" and never move objects or components.
    std::map<std::string, Pending> texts;  // by file
    for (const FieldEdit& edit : edits) {
        const Component* c = edit.component.Get();
        if (!c)
            continue;
        const std::string what = std::string(c->TypeName()) + "." + edit.field;
        ComponentSource source;
        std::string why;
        if (!FindSource(engine, *c, source, why)) {
            result.problems.push_back(what + " not saved: " + why);
            continue;
        }
        auto [it, fresh] = texts.try_emplace(source.file);
        nlohmann::json doc;
        std::string& text = it->second.text;
        // Only the first edit of a file loads its text. If that fails the map entry is removed, or
        // the loop at the end would write an empty text over the scene.
        if (fresh && !ReadScene(engine, source.file, doc, text, why)) {
            result.problems.push_back(what + " not saved: " + why);
            texts.erase(it);
            continue;
        }
        // A component entry without "fields" gets them; otherwise the field goes into them.
        const std::string fields = source.pointer + "/fields";
        TextSpan span;
        const bool set =
            FindJsonValue(text, fields, span)
                ? SetJsonValue(text, fields + "/" + PointerToken(edit.field), edit.value, why)
                : SetJsonValue(text, fields, nlohmann::json{{edit.field, edit.value}}, why);
        if (!set) {
            result.problems.push_back(what + " not saved: " + why);
            continue;
        }
        ++it->second.edits;
    }
    // The files are written independently, and edits count as saved only once their file was
    // written. A failed write is reported under the file's name and the remaining files are still
    // tried.
    for (const auto& [file, pending] : texts) {
        std::string error;
        const std::filesystem::path full = std::filesystem::path(data::AssetsRoot(engine)) / file;
        if (!WriteFileAtomically(full, pending.text, error)) {
            result.problems.push_back(file + ": " + error);
            continue;
        }
        result.saved += pending.edits;
        result.files.push_back(file);
    }
    return result;
}

}  // namespace engine::tools
