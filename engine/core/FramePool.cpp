#include "engine/core/FramePool.h"

#include <new>
#include <vector>

namespace engine {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeNode {
    FreeNode* next;
};

struct Pools {
    FreeNode* heads[kClasses] = {};
    std::size_t systemAllocations = 0;
    ~Pools() {
        for (auto*& head : heads) {
            while (head) {
                FreeNode* n = head->next;
                ::operator delete(head);
                head = n;
            }
        }
    }
};

// Process-wide: a coroutine frame's operator new has no engine to ask, and a frame may outlive
// the engine that started its routine. The lists hold only free memory, never game state, so
// nothing a run does depends on what an earlier one left here.
Pools& ThePools() {
    static Pools pools;
    return pools;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    Pools& p = ThePools();
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ++p.systemAllocations;
        return ::operator new(size);
    }
    if (FreeNode* n = p.heads[c]) {
        p.heads[c] = n->next;
        return n;
    }
    ++p.systemAllocations;
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* ptr, std::size_t size) {
    if (!ptr)
        return;
    Pools& p = ThePools();
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.heads[c];
    p.heads[c] = n;
}

std::size_t FramePool::SystemAllocations() {
    return ThePools().systemAllocations;
}

}  // namespace engine
