/*
 * Watches a folder tree through inotify and reports changed files with a given suffix, as paths
 * relative to the root. Open sets up the watches; the caller then polls Settled, which drains
 * waiting events through Take and hands over the batch once things have been quiet long enough.
 * _folders maps each watch descriptor to its relative path, which Take needs because an event
 * carries only a descriptor and a bare name. Where inotify is not available, Open fails with a
 * reason.
 */
#include "engine/storage/FileWatcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define NAILRUSH_HAS_INOTIFY 1
#endif

namespace engine {

namespace {
#ifdef NAILRUSH_HAS_INOTIFY
constexpr uint32_t kFileEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;
constexpr uint32_t kMask = kFileEvents & ~IN_ONLYDIR;
// A folder this deep under the root is someone's mistake (a link loop); past it, no watches.
constexpr int kMaxDepth = 16;
#endif
}  // namespace

FileWatcher::~FileWatcher() {
#ifdef NAILRUSH_HAS_INOTIFY
    if (_fd >= 0)
        ::close(_fd);
#endif
}

bool FileWatcher::Open(const std::string& folder, const std::string& suffix, Clock::duration settle,
                       std::string& error) {
#ifdef NAILRUSH_HAS_INOTIFY
    _root = folder;
    _suffix = suffix;
    _settle = settle;
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const int wd = ::inotify_add_watch(_fd, folder.c_str(), kMask | IN_ONLYDIR);
    if (wd < 0) {
        error = "'" + folder + "': " + std::strerror(errno);
        ::close(_fd);
        // Marks the watcher closed, so the destructor does not close the descriptor again and
        // Drain returns at once.
        _fd = -1;
        return false;
    }
    // The root's path is empty, so files directly in it are reported by bare name.
    _folders[wd] = "";
    WatchTree(folder);
    return true;
#else
    (void)folder, (void)suffix, (void)settle;
    error = "this system cannot watch folders";
    return false;
#endif
}

// Subfolders are watched as they are found: those there now, and later ones as they appear.
void FileWatcher::WatchTree(const std::string& folder) {
#ifdef NAILRUSH_HAS_INOTIFY
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Depth 0 is a direct child of `folder`, so children at depths 0 to 15 get watches.
        if (it.depth() >= kMaxDepth) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory(ec))
            continue;
        // Adding a folder that is already watched returns the same descriptor, so a repeated visit
        // only refreshes its path.
        const int wd = ::inotify_add_watch(_fd, it->path().c_str(), kMask | IN_ONLYDIR);
        if (wd >= 0)
            _folders[wd] = fs::relative(it->path(), _root, ec).generic_string();
    }
#else
    (void)folder;
#endif
}

std::set<std::string> FileWatcher::Settled(Clock::time_point now) {
    // Draining comes first so that fresh events can still hold the batch back. With a settle time
    // of 200 ms, changes at 0 and 150 ms come out together from 350 ms on.
    Drain(now);
    if (_changed.empty() || now - _lastChange < _settle)
        return {};
    std::set<std::string> out;
    // The swap empties _changed, so each batch is handed over once.
    out.swap(_changed);
    return out;
}

void FileWatcher::Drain(Clock::time_point now) {
#ifdef NAILRUSH_HAS_INOTIFY
    if (_fd < 0)
        return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(_fd, buffer, sizeof buffer);
        if (got <= 0)
            return;  // EAGAIN: nothing more now
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            Take(*event, now);
            // Records vary in length: `len` counts the name with its padding, so the next one
            // starts that far past the header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
#else
    (void)now;
#endif
}

void FileWatcher::Take(const ::inotify_event& event, Clock::time_point now) {
#ifdef NAILRUSH_HAS_INOTIFY
    // Tested before the folder lookup because an overflow event carries descriptor -1, which
    // matches no folder and would be dropped there.
    if (event.mask & IN_Q_OVERFLOW) {
        // Events were lost: something changed, though not known what.
        _changed.insert("");
        _lastChange = now;
        return;
    }
    // The kernel has ended this watch, for instance because the folder was deleted, so its entry
    // goes too.
    if (event.mask & IN_IGNORED) {
        _folders.erase(event.wd);
        return;
    }
    auto folder = _folders.find(event.wd);
    // An event without a name concerns the watched folder itself, not something in it.
    if (folder == _folders.end() || event.len == 0)
        return;
    const std::string name = event.name;
    const std::string path = folder->second.empty() ? name : folder->second + "/" + name;
    if (event.mask & IN_ISDIR) {
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
            const std::string full = _root + "/" + path;
            const int wd = ::inotify_add_watch(_fd, full.c_str(), kMask | IN_ONLYDIR);
            if (wd >= 0)
                _folders[wd] = path;
            // A folder moved in may already hold subfolders, which need watches of their own.
            WatchTree(full);
            _lastChange = now;
        }
        return;
    }
    if (name.size() < _suffix.size() ||
        name.compare(name.size() - _suffix.size(), _suffix.size(), _suffix) != 0)
        return;
    _changed.insert(path);
    _lastChange = now;
#else
    (void)event, (void)now;
#endif
}

}  // namespace engine
