#pragma once
// The memory of scene objects and components (every Trackable). A load makes them by the
// thousand and an unload frees them together. Taken from the general heap, a file's objects
// land wherever earlier scenes left holes, so walking them in file order jumps all over memory,
// and freeing them makes the heap merge each block with its neighbours; both cost more per
// object the larger the scene. Here each size has its own free list, refilled from 64 KiB blocks
// in address order: a file's objects lie side by side in creation order, and a free is a push.
//
// Freed memory is kept for later objects, never handed back (as FramePool does for routine
// frames); it holds no state, so nothing a run does depends on what an earlier one left here.
// Objects are made and destroyed on the main thread only. Built with AddressSanitizer, it hands
// out plain heap memory instead, so a use after free is still caught.
#include <cstddef>

namespace engine {

class ObjectPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
    // Blocks taken from the heap so far (for benchmarks and tests).
    static std::size_t Blocks();
};

}  // namespace engine
