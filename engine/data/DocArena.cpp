#include <algorithm>
#include <new>

#include "engine/data/SceneJson.h"

// Under AddressSanitizer every node comes from the heap, so a node used after its document
// died is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define NAILRUSH_DOC_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAILRUSH_DOC_HEAP 1
#endif
#endif

namespace engine::data {

namespace {
thread_local DocArena* innermost = nullptr;
constexpr size_t kFirstBlock = 64 * 1024;
}  // namespace

DocArena::DocArena() : _outer(innermost) {
    innermost = this;
}

DocArena::~DocArena() {
    innermost = _outer;
    for (const Block& b : _blocks)
        ::operator delete(b.start);
}

void* DocArena::Allocate(size_t bytes, size_t align) {
#ifndef NAILRUSH_DOC_HEAP
    if (innermost)
        return innermost->Take(bytes, align);
#else
    static_cast<void>(align);
#endif
    return ::operator new(bytes);  // the heap's alignment is enough for any node
}

void DocArena::Free(void* p, size_t) {
    // A value may die under an arena other than the one it came from (a template's load
    // opens its own inside the scene's): every open arena is asked.
    for (const DocArena* a = innermost; a; a = a->_outer)
        if (a->Owns(p))
            return;
    ::operator delete(p);
}

void* DocArena::Take(size_t bytes, size_t align) {
    auto aligned = [align](char* at) {
        uintptr_t a = (reinterpret_cast<uintptr_t>(at) + align - 1) & ~(uintptr_t(align) - 1);
        return reinterpret_cast<char*>(a);
    };
    char* at = _next ? aligned(_next) : nullptr;
    if (!at || bytes > size_t(_blocks.back().end - at)) {
        // Each block twice the last, so a file of any size takes a few.
        size_t last =
            _blocks.empty() ? kFirstBlock / 2 : size_t(_blocks.back().end - _blocks.back().start);
        size_t size = std::max(2 * last, bytes + align);
        char* start = static_cast<char*>(::operator new(size));
        _blocks.push_back({start, start + size});
        at = aligned(start);
    }
    _next = at + bytes;
    return at;
}

bool DocArena::Owns(const void* p) const {
    auto* c = static_cast<const char*>(p);
    for (const Block& b : _blocks)
        if (c >= b.start && c < b.end)
            return true;
    return false;
}

}  // namespace engine::data
