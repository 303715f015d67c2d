#pragma once
// A file written one line at a time, for logs of a run that must survive the process dying
// (a recording is how a crash is reproduced): each line goes to the file with one write as it
// happens, nothing waits in a buffer, and every write is checked. A write that fails (a full
// disk) cuts the file back to its last whole line and says why.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Creates or empties the file. False with the reason when it cannot be written.
    bool Create(const std::filesystem::path& path, std::string& error);
    // Writes text (one or more whole lines, each ending in '\n'). False with the reason.
    bool Write(std::string_view text, std::string& error);
    bool IsOpen() const { return _fd >= 0; }
    const std::filesystem::path& Path() const { return _path; }

private:
    int _fd = -1;
    off_t _size = 0;  // bytes of whole lines written so far
    std::filesystem::path _path;
};

}  // namespace engine
