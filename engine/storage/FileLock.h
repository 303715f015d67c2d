#pragma once
// An advisory lock on a lock file, held while it lives: copies of a program that all take it
// before they read and rewrite a file never lose each other's writes. The lock file itself stays
// (removing it would race with the next copy opening it) and holds nothing.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file if needed and waits up to `patience` for the lock. False with the
    // reason when the file cannot be opened or another holder keeps it longer.
    bool Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds patience,
                 std::string& error);
    bool Held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
