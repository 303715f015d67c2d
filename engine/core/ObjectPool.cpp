#include "engine/core/ObjectPool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NAILRUSH_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAILRUSH_POOL_OFF 1
#endif
#endif

namespace engine {

#ifdef NAILRUSH_POOL_OFF

void* ObjectPool::Allocate(std::size_t size) {
    return ::operator new(size);
}

void ObjectPool::Free(void* ptr, std::size_t) {
    ::operator delete(ptr);
}

std::size_t ObjectPool::Blocks() {
    return 0;
}

#else

namespace {
constexpr std::size_t kGranule = 16;  // the heap's own alignment, enough for every member
constexpr std::size_t kClasses = 64;  // objects up to 1 KiB are pooled
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct Pools {
    FreeNode* heads[kClasses] = {};
    std::vector<void*> blocks;
};

// Never destroyed: objects of static lifetime may be freed after every other static is gone.
Pools& ThePools() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size + kGranule - 1) / kGranule - 1;
}

// Fills an empty list from a new block, threaded so that it hands out ascending addresses.
FreeNode* Refill(Pools& p, std::size_t c) {
    const std::size_t bytes = (c + 1) * kGranule;
    auto* block = static_cast<char*>(::operator new(kBlockBytes));
    p.blocks.push_back(block);
    FreeNode* head = nullptr;
    for (std::size_t n = kBlockBytes / bytes; n-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(block + n * bytes);
        node->next = head;
        head = node;
    }
    return head;
}
}  // namespace

void* ObjectPool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses)
        return ::operator new(size);
    Pools& p = ThePools();
    FreeNode* n = p.heads[c] ? p.heads[c] : Refill(p, c);
    p.heads[c] = n->next;
    return n;
}

void ObjectPool::Free(void* ptr, std::size_t size) {
    if (!ptr)
        return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = ThePools();
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.heads[c];
    p.heads[c] = n;
}

std::size_t ObjectPool::Blocks() {
    return ThePools().blocks.size();
}

#endif

}  // namespace engine
