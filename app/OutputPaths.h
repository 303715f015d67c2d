#pragma once
// The files a run writes, checked before any is opened: none may be the same file as another
// output, an input (--input, --scene) or anything in the assets folder, or the run would
// replace, truncate or interleave what it reads or writes.
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"

namespace app {

// False with a message naming both options when an output of `options` is the same file as
// another output or an input (the same device and inode, or the same path once resolved for
// files not there yet), or lies in the assets folder (by path, or as a hard link to a file in
// it). Devices (/dev/null, /dev/full) may be shared: writing to one touches no file.
// `ownFiles` are the files the game itself writes as it runs (its settings, its analytics), by
// what the message calls them: no output may be one of them either.
using NamedFiles = std::vector<std::pair<std::string, std::string>>;
bool CheckOutputPaths(const AppOptions& options, const NamedFiles& ownFiles, std::string& error);

}  // namespace app
