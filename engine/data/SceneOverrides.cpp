/*
 * Writes override values into a file's parsed JSON before it is built, and later makes the
 * loader's messages about those values point at where the override was written. Apply picks the
 * overrides of one file, ApplyOne finds the object, component and field and records a redirect for
 * each value written, and Redirect uses these records once the build is over. One OverridePatch
 * therefore serves one load of one file, in that order. The list itself lives in the engine's
 * SceneOverrides, which also records the files that were patched.
 */
#include "engine/data/SceneOverrides.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/TemplateLibrary.h"

namespace engine::data {

using json = SceneJson;

namespace {

// The index in the file's object list of the object with this id, or -1.
int FindObject(const json& objects, const std::string& id) {
    // Runs before the file's own checks, so entries of the wrong shape are passed over. `contains`
    // comes before each `[]` because reading a missing key of a const object is undefined. Of two
    // equal ids the first is taken.
    for (size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        if (o.is_object() && o.contains("id") && o["id"].is_string() && o["id"] == id)
            return static_cast<int>(i);
    }
    return -1;
}

// For messages: "Mover, Sprite", with a repeated type listed each time, or "none".
std::string TypesOf(const json& components) {
    std::string names;
    for (const json& c : components)
        if (c.is_object() && c.contains("type") && c["type"].is_string())
            names += (names.empty() ? "" : ", ") + c["type"].get<std::string>();
    return names.empty() ? "none" : names;
}

// The indices of the components of this type, in file order.
std::vector<size_t> OfType(const json& components, const std::string& type) {
    std::vector<size_t> found;
    for (size_t i = 0; i < components.size(); ++i) {
        const json& c = components[i];
        if (c.is_object() && c.contains("type") && c["type"] == type)
            found.push_back(i);
    }
    return found;
}

// A pointer after the field name must be valid JSON pointer syntax and lead to a value the file
// already has: an override changes values, it does not grow lists.
bool SetNested(json& field, const std::string& pointer, const json& value, std::string& why) {
    try {
        json::json_pointer at(pointer);
        // Checked first because writing through a pointer would create a missing key or lengthen a
        // list. For "_weights/2" the pointer is "/2", refused if the list has only two values.
        if (!field.contains(at)) {
            why = "expected a path to a value the file's field has, it has no '" + pointer + "'";
            return false;
        }
        field[at] = value;
        return true;
    } catch (const json::exception&) {
        why = "expected a field name followed by a JSON pointer, '" + pointer + "' is not one";
        return false;
    }
}

}  // namespace

// True once the value is written; false after reporting the problem at the override's own path, or
// silently when the file has no object list.
bool OverridePatch::ApplyOne(const FieldOverride& o, const std::string& key, json& doc,
                             LoadErrors& errors) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return false;  // the file's own check reports it
    json& objects = doc["objects"];
    int obj = FindObject(objects, o.object);
    if (obj < 0) {
        errors.Add(Child(o.sourcePath, "object"),
                   "expected an object id of " + key + ", it has no '" + o.object + "'");
        return false;
    }
    json& object = objects[obj];
    // An empty list lets the search below run as usual, and its message then says "none".
    if (!object.contains("components") || !object["components"].is_array())
        object["components"] = json::array();
    json& components = object["components"];
    auto found = OfType(components, o.component);
    std::string where = "object '" + o.object + "' of " + key;
    if (found.empty()) {
        errors.Add(Child(o.sourcePath, "component"), "expected a component type of " + where +
                                                         " (" + TypesOf(components) +
                                                         "), it has no '" + o.component + "'");
        return false;
    }
    // An index of -1 will do only for a single match. With three, the message asks for one from 0
    // to 2.
    if (o.index < 0 && found.size() > 1) {
        errors.Add(Child(o.sourcePath, "index"), "expected which " + o.component + " of " + where +
                                                     ", from 0 to " +
                                                     std::to_string(found.size() - 1));
        return false;
    }
    // The cast keeps the comparison signed: against a size_t, -1 would turn into a huge number and
    // be refused.
    if (o.index >= static_cast<int>(found.size())) {
        errors.Add(Child(o.sourcePath, "index"), "expected a component index from 0 to " +
                                                     std::to_string(found.size() - 1) + ", got " +
                                                     std::to_string(o.index));
        return false;
    }
    // The index counts components of this type, `comp` counts all of them. For Sprite, Mover,
    // Sprite, index 1 of Sprite is component 2.
    size_t comp = found[o.index < 0 ? 0 : o.index];
    json& component = components[comp];
    if (!component.contains("fields") || !component["fields"].is_object())
        component["fields"] = json::object();
    json& fields = component["fields"];
    // "_weights/2" splits into the name "_weights" and the pointer "/2", which keeps its slash.
    // Without a slash, substr takes the whole text.
    size_t slash = o.field.find('/');
    std::string name = o.field.substr(0, slash);
    // Uses positions, not ids, to match the paths in the loader's messages, such as
    // "/objects/4/components/2/fields/_weights".
    std::string fieldPath =
        Child(Child(Child(Child(Child("/objects", obj), "components"), comp), "fields"), name);
    if (slash == std::string::npos) {
        // Converts a copy into the document's own JSON type, leaving the override intact for later
        // loads. A field the file does not set is added.
        fields[name] = json(o.value);
    } else {
        std::string pointer = o.field.substr(slash), why;
        // Needed before `fields[name]`, which would insert a null for a missing name.
        if (!fields.contains(name)) {
            errors.Add(Child(o.sourcePath, "field"),
                       "expected a field " + where + " sets, to change a part of, it sets no '" +
                           name + "'");
            return false;
        }
        if (!SetNested(fields[name], pointer, o.value, why)) {
            errors.Add(Child(o.sourcePath, "field"), why);
            return false;
        }
        fieldPath += pointer;
    }
    std::string valuePath = o.valuePath.empty() ? Child(o.sourcePath, "value") : o.valuePath;
    // Reached only after a write, so Applied counts just the overrides that took effect.
    _redirects.push_back({key + ": " + fieldPath, o.source + ": " + valuePath});
    return true;
}

void OverridePatch::Apply(const std::vector<FieldOverride>& all, const std::string& key, json& doc,
                          std::vector<std::string>& out) {
    // List order matters: a later override of the same field replaces the earlier value. A failed
    // one does not stop the rest, so their problems are reported together.
    for (const FieldOverride& o : all) {
        if (o.file != key)
            continue;
        LoadErrors errors(o.source, out);
        ApplyOne(o, key, doc, errors);
    }
}

void OverridePatch::Redirect(std::vector<std::string>& messages, size_t from) const {
    for (size_t i = from; i < messages.size(); ++i) {
        std::string& m = messages[i];
        // The longest match wins (a nested override inside a field another one also names); of
        // equal ones the last, whose value the file kept.
        const Target* best = nullptr;
        for (const Target& t : _redirects) {
            bool starts = m.compare(0, t.prefix.size(), t.prefix) == 0;
            char next = m.size() > t.prefix.size() ? m[t.prefix.size()] : '\0';
            // The character after the prefix must end a path step, or an override of ".../speed"
            // would also claim messages about ".../speedMax".
            if (starts && (next == ':' || next == '/') &&
                (!best || t.prefix.size() >= best->prefix.size()))
                best = &t;
        }
        // The rest of the path is kept: if the whole of "_weights" came from "run.json: /value", a
        // problem at "_weights/2" becomes "run.json: /value/2: ...".
        if (best)
            m = best->replacement + m.substr(best->prefix.size());
    }
}

void SetOverrides(Engine& engine, std::vector<FieldOverride> overrides) {
    SceneOverrides& kept = engine.GetOrAdd<SceneOverrides>();
    kept.overrides = std::move(overrides);
    // The record belongs to the old list; kept, it would hide unused overrides of the new one.
    kept.patchedFiles.clear();
    engine.GetOrAdd<TemplateLibrary>().Forget();
}

std::vector<std::string> UnusedOverrides(Engine& engine) {
    std::vector<std::string> out;
    SceneOverrides* kept = engine.Find<SceneOverrides>();
    if (!kept)
        return out;
    for (const FieldOverride& o : kept->overrides) {
        auto& files = kept->patchedFiles;
        // Judged by file, not by override: once any override of a file was applied, none of that
        // file's is listed here.
        if (std::find(files.begin(), files.end(), o.file) == files.end())
            LoadErrors(o.source, out)
                .Add(o.sourcePath, "expected a file the level loads, '" + o.file + "' is none");
    }
    return out;
}

}  // namespace engine::data
