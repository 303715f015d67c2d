#pragma once
// Reading the text of a scene or template file and parsing it, safely for any file a path may
// name: only regular files are read (a FIFO or a device is refused without waiting on it), up to
// a size limit, and a message about text that is not JSON never repeats the text itself, which
// may belong to some other kind of file.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/LoadErrors.h"
#include "engine/data/SceneJson.h"

namespace engine::data {

// Reads the regular file `file` into `out`. False, with the reason in `why` ("is not a regular
// file", "is larger than ..."), if it cannot be read or is not a regular file of at most
// `maxBytes`.
bool ReadRegularFile(const std::string& file, size_t maxBytes, std::string& out, std::string& why);

// The byte offset of the first list or object nested deeper than `maxDepth`, if any.
std::optional<size_t> TooDeepAt(const std::string& text, int maxDepth);

// The parsed text, or nothing after reporting at "/" why it is not JSON of at most
// kMaxJsonDepth levels.
std::optional<nlohmann::json> ParseSceneText(const std::string& text, LoadErrors& errors);
// The same as a document for loading, its nodes from the open DocArena (SceneJson.h).
std::optional<SceneJson> ParseSceneDoc(const std::string& text, LoadErrors& errors);

}  // namespace engine::data
