#pragma once
// Field values that replace what a scene or template file says, applied to the file's JSON
// before it is checked and built, so an overridden value goes through every check the file's own
// values do. A level of a run is the same scene with some of these (engine/data/LevelList.h).
//
// An override names its file (a template path, or the scene it was made for), an object by id,
// a component by type (and which one, when the object has several), and a field, optionally
// followed by a JSON pointer into the field's value ("_weights/2"). Problems with an override,
// and problems the loader then finds in the value it put there, are reported against the file
// and JSON path the override came from.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Subsystem.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/SceneJson.h"

namespace engine {
class Engine;
}

namespace engine::data {

struct FieldOverride {
    std::string file;       // the key of the file it changes (TemplateLibrary::Key)
    std::string object;     // an object id of that file
    std::string component;  // a component type of that object
    int index = -1;         // which component of that type; -1: the only one
    std::string field;      // a field name, optionally followed by a JSON pointer into it
    nlohmann::json value;
    std::string source;      // the file the override was written in, for messages
    std::string sourcePath;  // its JSON path there
    // Where problems with the value itself are reported, when not at sourcePath/value (a value
    // computed by a rule is reported at the rule).
    std::string valuePath;
};

// Changes one file's JSON in place; problems go to `errors` (which name the override's source).
// Messages the loader later writes about the overridden values are redirected by Redirect.
class OverridePatch {
public:
    void Apply(const std::vector<FieldOverride>& all, const std::string& key, SceneJson& doc,
               std::vector<std::string>& errors);
    // Rewrites the messages from `from` on that point at an overridden value so that they name
    // the override's file and JSON path instead.
    void Redirect(std::vector<std::string>& messages, size_t from) const;
    // How many overrides this patch applied.
    size_t Applied() const { return _redirects.size(); }

private:
    struct Target {
        std::string prefix;       // "file: /objects/N/components/M/fields/NAME..."
        std::string replacement;  // "source: /path/value"
    };
    std::vector<Target> _redirects;
    bool ApplyOne(const FieldOverride& o, const std::string& key, SceneJson& doc,
                  LoadErrors& errors);
};

// The overrides of the level being played, kept by the engine for every load.
class SceneOverrides : public Subsystem {
public:
    std::vector<FieldOverride> overrides;
    // Files whose overrides were applied since the list was set, to find ones that never were.
    std::vector<std::string> patchedFiles;
};

// Sets the overrides every later load applies. Templates loaded before are forgotten, so the
// next load reads them again with these values.
void SetOverrides(Engine& engine, std::vector<FieldOverride> overrides);

// Overrides of files no load has used since they were set: "source: path: expected ...".
std::vector<std::string> UnusedOverrides(Engine& engine);

}  // namespace engine::data
