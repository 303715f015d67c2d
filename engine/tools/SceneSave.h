#pragma once
// Saving the tuning panels' edits into the scene file the edited objects came from: each value is
// written in place in the file's own text (JsonTextEdit), so the file keeps its layout and only
// the edited values change, and the file is replaced atomically.
//
// A live component is found in its scene file by its object's name path (the names from the
// root down, as the file's ids and names give them) and by its place among the object's
// components of its type. Objects made at run time and components a template brought have no
// entry in the scene file: their edits are not saved, and the result says why.
#include <string>
#include <vector>

#include "engine/tools/FieldEdits.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace engine::tools {

struct ComponentSource {
    std::string file;     // under the assets root
    std::string pointer;  // of the component's entry: /objects/N/components/M
};

// False, with the reason in `why`, when the component has no entry in a scene file.
bool FindSource(Engine& engine, const Component& c, ComponentSource& out, std::string& why);

struct SaveResult {
    int saved = 0;
    std::vector<std::string> files;     // written
    std::vector<std::string> problems;  // one per edit not saved, naming the field
};
// Writes every edit that has a place in a scene file; the others stay edits only.
SaveResult SaveEdits(Engine& engine, const std::vector<FieldEdit>& edits);

}  // namespace engine::tools
