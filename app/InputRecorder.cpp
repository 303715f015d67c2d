#include "app/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/InputScript.h"

namespace app {

InputRecorder::~InputRecorder() {
    if (_file)
        std::fclose(_file);
}

bool InputRecorder::Open(const std::string& path, uint64_t seed, std::string& error) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(_file, "# seed %llu\n", static_cast<unsigned long long>(seed));
    return true;
}

void InputRecorder::Record(double runTime, const engine::PointerEvent& event) {
    if (!_file)
        return;
    std::string line = engine::FormatInputLine({runTime, event});
    std::fprintf(_file, "%s\n", line.c_str());
}

}  // namespace app
