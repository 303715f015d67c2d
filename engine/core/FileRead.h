#pragma once
// The one bounded file reader: scene files, templates, level lists, sounds, fonts and the
// storage's files are all read through it, and each caller words a failure for its own messages.
//
// A read never blocks on what is not a file (the file is opened without blocking, so a FIFO with
// no writer returns at once), never reads a device that never ends past the limit, and refuses
// a file that grows past the limit while it is read.
#include <cstddef>
#include <string>

namespace engine {

struct FileRead {
    enum class Status {
        Read,
        Missing,     // nothing there, or a folder on the way is missing
        Folder,      // a folder where a file was expected
        NotRegular,  // a FIFO, a device, a socket (or, for CheckRegularFile, a link)
        TooLarge,    // larger than the limit, at the start or while it was read
        Unreadable,  // it could not be opened or read: `error` says why
    };
    Status status = Status::Read;
    int error = 0;        // errno of a Missing or Unreadable file
    bool opened = false;  // Unreadable after it was opened: reading it failed

    bool Ok() const { return status == Status::Read; }
};

// Reads the whole file at `path` into `out`, at most `maxBytes`. With `regularOnly` (what every
// asset read asks for) anything but a regular file is refused before a byte is read; without
// it a FIFO or a device may be read, up to the limit.
FileRead ReadFileBounded(const std::string& path, size_t maxBytes, std::string& out,
                         bool regularOnly = true);

// Looks at the file without reading it or following a link: a regular file of at most
// `maxBytes`, or why not.
FileRead CheckRegularFile(const std::string& path, size_t maxBytes);

}  // namespace engine
