#include "engine/storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace engine {

FileLock::~FileLock() {
    if (_fd >= 0)
        ::close(_fd);  // lets the lock go
}

bool FileLock::Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds patience,
                       std::string& error) {
    // Read-only is enough for a lock, and works on a lock file another user made. Never through
    // a link, and without waiting: a FIFO put there opens at once and is then refused.
    _fd = ::open(lockFile.c_str(),
                 O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (_fd < 0) {
        error = "cannot open the lock file '" + lockFile.string() + "': " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot use the lock file '" + lockFile.string() + "': it is not a regular file";
        ::close(_fd);
        _fd = -1;
        return false;
    }
    // Polled rather than waited on, so a copy that hangs holding the lock cannot hang this one.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if ((reason != EWOULDBLOCK && reason != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            error = reason == EWOULDBLOCK
                        ? "'" + lockFile.string() + "' is held by another copy of the program"
                        : "cannot lock '" + lockFile.string() + "': " + std::strerror(reason);
            ::close(_fd);
            _fd = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace engine
