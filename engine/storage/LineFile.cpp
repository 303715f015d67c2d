/*
 * Appends text to a file through a raw descriptor, tracking the length of the completed writes so
 * that a failed one can be cut off again.
 */
#include "engine/storage/LineFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/FileIo.h"

namespace engine {

LineFile::~LineFile() {
    if (_fd >= 0)
        ::close(_fd);
}

bool LineFile::Create(const std::filesystem::path& path, std::string& error) {
    _path = path;
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    _size = 0;
    return true;
}

bool LineFile::Write(std::string_view text, std::string& error) {
    if (_fd < 0) {
        error = "cannot write '" + _path.string() + "': it is not open";
        return false;
    }
    if (!WriteAll(_fd, text)) {
        // The message is built first, because ftruncate and lseek may overwrite errno.
        error = "cannot write '" + _path.string() + "': " + std::strerror(errno);
        // Best effort: a pipe or a terminal cannot be cut back, and need not be.
        const bool cut = ::ftruncate(_fd, _size) == 0;
        // ftruncate leaves the offset alone: cut back to 100 after 30 stray bytes, the next write
        // would start at 130, behind a gap of zeros.
        if (cut)
            ::lseek(_fd, _size, SEEK_SET);
        return false;
    }
    _size += static_cast<off_t>(text.size());
    return true;
}

}  // namespace engine
