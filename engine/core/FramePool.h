#pragma once
// A free-list allocator for coroutine frames. Tweens start and end all the time; taking their
// frames from size-classed free lists keeps a start to one allocation that is usually reused.
#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
    // How many frames were taken from the system rather than reused (for benchmarks).
    static std::size_t SystemAllocations();
};

}  // namespace engine
