#include "engine/storage/FileIo.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " '" + path.string() + "': " + std::strerror(errno);
}

// Makes the rename itself durable; a folder that cannot be synced (some file systems) still
// holds the new file, so this is best effort.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The temporary file of WriteFileAtomically for `file`: ".NAME.nailrush-tmp-" and mkstemp's six
// characters, a name no user gives a backup, so the clean-up never takes one.
std::string TemporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().string() + ".nailrush-tmp-";
}
constexpr size_t kTemporarySuffix = 6;

bool WriteTemporary(int fd, const std::filesystem::path& temp, std::string_view contents,
                    std::optional<mode_t> mode, std::string& error) {
    if (mode && ::fchmod(fd, *mode) != 0) {
        error = Describe("cannot set the mode of", temp);
        return false;
    }
    if (!WriteAll(fd, contents)) {
        error = Describe("cannot write", temp);
        return false;
    }
    if (::fsync(fd) != 0) {
        error = Describe("cannot flush", temp);
        return false;
    }
    return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& contents, std::string& error,
                   size_t maxBytes) {
    return TryReadWholeFile(file, contents, error, maxBytes) == ReadResult::Read;
}

ReadResult TryReadWholeFile(const std::filesystem::path& file, std::string& contents,
                            std::string& error, size_t maxBytes, bool regularOnly) {
    const FileRead read = ReadFileBounded(file.string(), maxBytes, contents, regularOnly);
    switch (read.status) {
        case FileRead::Status::Read:
            return ReadResult::Read;
        case FileRead::Status::Missing:
            errno = read.error;
            error = Describe("cannot open", file);
            return ReadResult::Missing;
        case FileRead::Status::Folder:
            if (!regularOnly) {
                errno = EISDIR;  // what reading a folder gives
                error = Describe("cannot read", file);
                return ReadResult::Failed;
            }
            [[fallthrough]];
        case FileRead::Status::NotRegular:
            error = "cannot read '" + file.string() + "': it is not a regular file";
            return ReadResult::Failed;
        case FileRead::Status::TooLarge:
            error = "cannot read '" + file.string() + "': it is larger than the limit of " +
                    std::to_string(maxBytes) + " bytes";
            return ReadResult::Failed;
        case FileRead::Status::Unreadable:
            break;
    }
    errno = read.error;
    error = Describe(read.opened ? "cannot read" : "cannot open", file);
    return ReadResult::Failed;
}

namespace {

// Opens the file to append to, never through a symbolic link and never anything but a regular
// file (a FIFO would block, a device would swallow the line).
int OpenForAppend(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd < 0) {
        const int reason = errno;
        if (reason == ELOOP) {
            error = "refusing to append to '" + file.string() +
                    "': it is a symbolic link, and the file must be in its own folder";
        } else if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            error = "refusing to append to '" + file.string() + "': it is not a regular file";
        } else {
            errno = reason;
            error = Describe("cannot open", file);
        }
        errno = reason;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "refusing to append to '" + file.string() + "': it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The whole text at the end of the file, which the caller holds locked: one write, unless the
// disk fills up. A full disk is found before anything is written where the file system can
// reserve the space; where it cannot (or a size limit cuts the write), what was written is cut
// off again.
bool AppendWhole(int fd, const std::filesystem::path& file, std::string_view text,
                 std::string& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Describe("cannot look at", file);
        return false;
    }
    const off_t oldSize = info.st_size;
    const off_t length = static_cast<off_t>(text.size());
// The browser's C library declares fallocate but has none; its files live in memory anyway.
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, oldSize, length) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        error = Describe("cannot append to", file);
        return false;
    }
#endif
    // Under the lock nothing else appends, so a write cut short may go on where it stopped:
    // what stops it again gives the system's reason.
    if (WriteAll(fd, text)) {
        return true;
    }
    error = Describe("cannot append to", file);
    const int reason = errno;
    if (::ftruncate(fd, oldSize) != 0) {
        error += "; cutting off the part written failed: " + std::string(std::strerror(errno));
    }
    errno = reason;
    return false;
}

}  // namespace

bool AppendToFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot create folder '" + file.parent_path().string() + "': " + ec.message();
            return false;
        }
    }
    const int fd = OpenForAppend(file, error);
    if (fd < 0) {
        return false;
    }
    // Held while the length is read, written to and maybe cut back, so a cut never takes a line
    // that another copy of the program appended meanwhile.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const bool ok = AppendWhole(fd, file, text, error);
    ::close(fd);  // also lets the lock go
    return ok;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string& error) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    // A replaced file keeps its mode: a player who made it private wants it to stay so.
    std::optional<mode_t> mode;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    }
    // The temporary file sits in the same folder so the rename never crosses file systems.
    std::string temp = (folder / (TemporaryPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Describe("cannot create a temporary file in", folder);
        return false;
    }
    bool ok = WriteTemporary(fd, temp, contents, mode, error);
    if (::close(fd) != 0 && ok) {
        error = Describe("cannot close", temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = Describe("cannot replace", file);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace engine

namespace engine {

int RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string prefix = TemporaryPrefix(file);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTemporarySuffix && name.starts_with(prefix) &&
            entry.is_regular_file(ec) && std::filesystem::remove(entry.path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& keptAs,
               std::string& error) {
    // The time in the name tells the player when it was set aside; a number keeps two apart.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 1000; ++n) {
        keptAs = file;
        keptAs += std::string(".bad-") + stamp + (n ? "-" + std::to_string(n) : "");
        // Never over a file set aside before: that one may be the player's only copy.
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, keptAs.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        const bool checked = errno != EINVAL && errno != ENOSYS;  // else the file system lacks it
#else
        const bool checked = false;
#endif
        if (!checked) {
            struct stat taken {};
            if (::lstat(keptAs.c_str(), &taken) == 0) {
                continue;
            }
            if (::rename(file.c_str(), keptAs.c_str()) == 0) {
                return true;
            }
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = Describe("cannot move aside", file);
    return false;
}

}  // namespace engine
