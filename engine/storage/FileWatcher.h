#pragma once
// Watches a folder and every folder under it for files whose names end in a given suffix being
// written, created, renamed into place or removed (inotify). Polling never blocks: a frame asks
// each time whether anything settled. A change counts once the folder has been quiet for the
// settle time, so an editor's save in several steps (a temporary file, a truncate and a write,
// a rename over the old file) is seen as one change after its last step. Where the system has
// no inotify (the web), the watcher never opens and never reports a change.
#include <chrono>
#include <map>
#include <set>
#include <string>

struct inotify_event;

namespace engine {

class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;

    FileWatcher() = default;
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False with the system's reason when the folder cannot be watched.
    bool Open(const std::string& folder, const std::string& suffix, Clock::duration settle,
              std::string& error);
    bool IsOpen() const { return _fd >= 0; }
    // The files (paths under the folder) changed since the last change reported, once they have
    // been quiet for the settle time as of `now`; empty otherwise.
    std::set<std::string> Settled(Clock::time_point now = Clock::now());

private:
    void Drain(Clock::time_point now);
    void WatchTree(const std::string& folder);
    void Take(const ::inotify_event& event, Clock::time_point now);

    int _fd = -1;
    std::string _root;
    std::string _suffix;
    Clock::duration _settle{};
    std::map<int, std::string> _folders;  // watch descriptor -> folder under the root ("" = root)
    std::set<std::string> _changed;
    Clock::time_point _lastChange{};
};

}  // namespace engine
