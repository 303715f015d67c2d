/*
 * Turns a folder of input scripts into one player whose recordings can be replayed. LoadRecordings
 * gathers and sorts the files, names the player and passes each file to LoadOne, which parses it
 * and checks its frame settings. The first bad file fails the whole load.
 */
#include "BalanceRecordings.h"

#include <algorithm>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/InputScript.h"
#include "engine/storage/FileIo.h"

namespace tools {

namespace fs = std::filesystem;

namespace {
// As the game reads --input files.
constexpr size_t kMaxRecordingBytes = 256u << 20;

bool LoadOne(const fs::path& file, Recording& out, std::string& error) {
    std::string text, why;
    app::InputScript script;
    // Whichever step fails leaves its reason in `why`, and the file's path is put in front of it.
    if (!engine::ReadWholeFile(file.string(), text, why, kMaxRecordingBytes) ||
        !app::ParseInputScript(text, script, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    out.file = file.string();
    out.seed = script.seed.value_or(1);
    // A script without a frame delta or jitter keeps the defaults of Recording.
    if (script.frameDt &&
        !app::CheckFrameDt(*script.frameDt, file.string() + ": '# frame-dt'", out.frame, error))
        return false;
    if (script.frameJitter &&
        !app::CheckFrameJitter(*script.frameJitter, file.string() + ": '# frame-jitter'",
                               out.jitter, error))
        return false;
    out.deltas = std::move(script.frameDeltas);
    for (const app::ScriptedPointer& a : script.actions)
        out.actions.push_back({a.time, a.event, a.msBeforeFrameEnd});
    return true;
}
}  // namespace

bool LoadRecordings(const std::string& folder, RecordedPlayer& out, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    // A folder that cannot be opened gives an empty loop, so the error is checked before the list
    // is called empty.
    if (ec) {
        error = "--recordings " + folder + ": " + ec.message();
        return false;
    }
    if (files.empty()) {
        error = "--recordings " + folder + ": expected recordings in the folder, it has none";
        return false;
    }
    std::sort(files.begin(), files.end());
    out.name = fs::path(folder).lexically_normal().filename().string();
    // A trailing slash leaves an empty last part: "runs/demo/" has no file name, but its parent
    // path ends in "demo".
    if (out.name.empty())
        out.name = fs::path(folder).lexically_normal().parent_path().filename().string();
    for (const fs::path& file : files) {
        Recording r;
        if (!LoadOne(file, r, error))
            return false;
        out.recordings.push_back(std::move(r));
    }
    return true;
}

}  // namespace tools
