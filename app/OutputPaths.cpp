#include "app/OutputPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "app/InputScript.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// A folder of assets holds a few hundred files; a walk stops here rather than run on for a
// folder that is not one.
constexpr size_t kMaxAssetEntries = 100000;

struct FileId {
    std::string option;  // "--trace", "--screenshot"...
    std::string path;
    bool exists = false;
    bool device = false;
    dev_t dev = 0;
    ino_t ino = 0;
    fs::path resolved;  // absolute, links and dot segments resolved as far as the path exists
};

FileId Identify(std::string option, const std::string& path) {
    FileId id;
    id.option = std::move(option);
    id.path = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        id.exists = true;
        id.device = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
        id.dev = info.st_dev;
        id.ino = info.st_ino;
    }
    std::error_code ec;
    id.resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        id.resolved = fs::absolute(path, ec).lexically_normal();
    return id;
}

bool SameFile(const FileId& a, const FileId& b) {
    if (a.exists != b.exists)
        return false;  // what is there is never what is not
    if (a.exists)
        return a.dev == b.dev && a.ino == b.ino;
    return a.resolved == b.resolved;
}

// An option with its value, or one of the game's own files with its path.
std::string Named(const FileId& id) {
    return id.option + " " + QuoteForMessage(id.path, 200);
}

// The files under the assets folder, by device and inode, so a hard link elsewhere is found.
std::set<std::pair<dev_t, ino_t>> AssetFiles(const fs::path& root) {
    std::set<std::pair<dev_t, ino_t>> files;
    std::error_code ec;
    size_t seen = 0;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (++seen > kMaxAssetEntries)
            break;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files.insert({info.st_dev, info.st_ino});
    }
    return files;
}

bool InAssets(const FileId& out, const fs::path& root,
              const std::set<std::pair<dev_t, ino_t>>& assetFiles) {
    if (out.exists && assetFiles.count({out.dev, out.ino}))
        return true;
    const auto rel = out.resolved.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool CheckOutputPaths(const AppOptions& options, const NamedFiles& ownFiles, std::string& error) {
    std::vector<FileId> outputs;
    for (const auto& [option, path] :
         {std::pair<const char*, const std::string&>{"--trace", options.trace},
          {"--record", options.record},
          {"--stats", options.stats},
          {"--progress", options.progress}})
        if (!path.empty())
            outputs.push_back(Identify(option, path));
    for (const Screenshot& shot : options.screenshots)
        outputs.push_back(Identify("--screenshot", shot.path));
    // A run that writes nothing of its own has nothing to check (most runs: start-up pays for
    // every path resolved here).
    if (outputs.empty())
        return true;
    std::vector<FileId> inputs;
    if (!options.input.empty())
        inputs.push_back(Identify("--input", options.input));
    if (!options.scene.empty())
        inputs.push_back(Identify("--scene", options.scene));
    for (const auto& [what, path] : ownFiles)
        inputs.push_back(Identify(what, path));

    std::error_code ec;
    const fs::path assets = fs::weakly_canonical(fs::absolute(options.assets, ec), ec);
    // Only an output that exists can be a hard link to an asset: the folder is walked for those.
    const bool anyExists = std::any_of(outputs.begin(), outputs.end(),
                                       [](const FileId& out) { return out.exists && !out.device; });
    const auto assetFiles = anyExists ? AssetFiles(assets) : std::set<std::pair<dev_t, ino_t>>{};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const FileId& out = outputs[i];
        if (out.device)
            continue;
        for (size_t j = 0; j < i; ++j) {
            if (SameFile(out, outputs[j])) {
                error = Named(out) + " is the same file as " + Named(outputs[j]);
                return false;
            }
        }
        for (const FileId& in : inputs) {
            if (SameFile(out, in)) {
                error = Named(out) + " is the same file as " + Named(in);
                return false;
            }
        }
        if (!assets.empty() && InAssets(out, assets, assetFiles)) {
            error = Named(out) + " is in the assets folder " +
                    QuoteForMessage(options.assets, 200) + ", which a run only reads";
            return false;
        }
    }
    return true;
}

}  // namespace app
