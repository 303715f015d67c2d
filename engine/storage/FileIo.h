#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads a whole regular file into `contents`. On failure returns false and describes the cause
// (missing, not a regular file, no permission, read error) in `error`. Reading stops with an
// error past `maxBytes`, so a device that never ends (/dev/zero) cannot fill the memory.
bool ReadWholeFile(const std::filesystem::path& file, std::string& contents, std::string& error,
                   size_t maxBytes = SIZE_MAX);

// As ReadWholeFile, but tells a file that is not there from one that is there and cannot be
// read: the first is free to be written, the second may still hold something worth keeping.
// With `regularOnly`, anything but a regular file (a FIFO, a device) fails at once, without
// waiting on it or reading from it.
enum class ReadResult { Read, Missing, Failed };
ReadResult TryReadWholeFile(const std::filesystem::path& file, std::string& contents,
                            std::string& error, size_t maxBytes = SIZE_MAX,
                            bool regularOnly = false);

// Replaces `file` with `contents` so that a crash or a full disk leaves either the old file or
// the new one, never a torn mix: write a temporary file beside it, flush it to disk, rename it
// over the old one. Creates missing parent folders. On failure returns false, leaves the old file
// untouched, removes the temporary file and describes the cause in `error`. A file that is
// replaced keeps its mode.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string& error);

// Appends `text` to `file` with one write, creating the file and its folders if needed, so lines
// appended by two processes never interleave. The text lands whole or not at all: on a full disk
// the file is left as it was. A symbolic link or anything but a regular file at `file` is
// refused. On failure returns false and describes it (errno holds the system's reason).
bool AppendToFile(const std::filesystem::path& file, std::string_view text, std::string& error);

// Removes the temporary files WriteFileAtomically left beside `file` when its process was killed
// half-way (".NAME.nailrush-tmp-" and six characters; nothing else is touched). Only safe while no
// other writer of `file` is at work (hold its lock). Returns how many it removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

// Renames `file` to a free name beside it ("NAME.bad-DATE-TIME"), so a new one can be written
// without losing what it held. False with the reason when it cannot.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& keptAs,
               std::string& error);

// Writes all of `contents` to fd, going on after short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view contents);

}  // namespace engine
