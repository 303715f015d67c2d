/*
 * Opens a path, asks the open descriptor what it is, and only then reads it in chunks up to a byte
 * limit. Judging the descriptor rather than the path means the thing checked is the thing read,
 * even if the path is replaced meanwhile. Failures come back as a status, with errno where a
 * system call failed.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

// Closes the descriptor on every return path. The returned FileRead is built before this
// destructor runs, so close cannot overwrite the errno it carries.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

FileRead Failed(FileRead::Status status, int error = 0) {
    return FileRead{status, error};
}

FileRead::Status Kind(mode_t mode) {
    if (S_ISREG(mode))
        return FileRead::Status::Read;
    return S_ISDIR(mode) ? FileRead::Status::Folder : FileRead::Status::NotRegular;
}

FileRead OpenFailure(int error) {
    // A missing folder on the way is as missing as the file itself.
    const bool missing = error == ENOENT || error == ENOTDIR;
    return Failed(missing ? FileRead::Status::Missing : FileRead::Status::Unreadable, error);
}

}  // namespace

FileRead ReadFileBounded(const std::string& path, size_t maxBytes, std::string& out,
                         bool regularOnly) {
    Fd f{::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0))};
    if (f.fd < 0)
        return OpenFailure(errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return FileRead{FileRead::Status::Unreadable, errno, true};
    // Opening a folder read-only succeeds, so it has to be refused here, even when regularOnly is
    // false.
    if (const FileRead::Status kind = Kind(st.st_mode);
        kind == FileRead::Status::Folder || (regularOnly && kind != FileRead::Status::Read))
        return Failed(kind);
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return Failed(FileRead::Status::TooLarge);
    out.clear();
    if (S_ISREG(st.st_mode))
        out.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(f.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileRead{FileRead::Status::Unreadable, errno, true};
        if (got == 0)
            return FileRead{};
        out.append(buffer, static_cast<size_t>(got));
        // Checked after the append, so with a limit of 10 a file of exactly 10 bytes passes and 11
        // fails. On this failure or a read error, out keeps the partial bytes; look at the status
        // before using it.
        if (out.size() > maxBytes)  // it grew while being read, or never ends
            return Failed(FileRead::Status::TooLarge);
    }
}

FileRead CheckRegularFile(const std::string& path, size_t maxBytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return OpenFailure(errno);
    if (const FileRead::Status kind = Kind(st.st_mode); kind != FileRead::Status::Read)
        return Failed(kind);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return Failed(FileRead::Status::TooLarge);
    return FileRead{};
}

}  // namespace engine
