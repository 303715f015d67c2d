#pragma once
// Writes the pointer input of a run (--record) in the --input format, so it can be replayed.
// The first line is a comment with the seed the run used.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Input.h"

namespace app {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Open(const std::string& path, uint64_t seed, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    void Record(double runTime, const engine::PointerEvent& event);

private:
    std::FILE* _file = nullptr;
};

}  // namespace app
