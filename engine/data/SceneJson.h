#pragma once
// The parsed form of a scene or template file while it loads: nlohmann's JSON with its usual
// maps (same key order, same rule for a repeated key: the last one wins), whose nodes come from
// the arena of the load that parsed it. A document is a few small nodes per object; taken one
// by one from the heap and given back one by one, they cost a large file as much again as the
// parse, and scatter its objects over memory the scene then has to share. A load's nodes lie
// side by side in a few blocks and go back all at once when the load ends.
//
//     {
//         DocArena arena;                    // outlives every document parsed under it
//         auto doc = ParseSceneDoc(text, errors);
//         ...
//     }
//
// A value made while no arena is open uses the heap, and goes back to it whenever it dies. A
// value made or grown while an arena is open must die before that arena closes: the loader
// only reads its documents once they are patched, and a template's load (inside a scene's)
// opens an arena of its own for its own document.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::data {

class DocArena {
public:
    DocArena();
    ~DocArena();
    DocArena(const DocArena&) = delete;
    DocArena& operator=(const DocArena&) = delete;

    // From the innermost open arena of this thread, else the heap.
    static void* Allocate(size_t bytes, size_t align);
    // Nothing for memory of an open arena (it goes with the arena), else back to the heap.
    static void Free(void* p, size_t bytes);

private:
    struct Block {
        char* start;
        char* end;
    };
    void* Take(size_t bytes, size_t align);
    bool Owns(const void* p) const;

    std::vector<Block> _blocks;
    char* _next = nullptr;
    DocArena* _outer;
};

template <class T>
struct DocAllocator {
    using value_type = T;
    DocAllocator() = default;
    template <class U>
    DocAllocator(const DocAllocator<U>&) {}  // NOLINT: allocators convert implicitly
    T* allocate(size_t n) { return static_cast<T*>(DocArena::Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, size_t n) { DocArena::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const DocAllocator<U>&) const {
        return true;
    }
};

using SceneJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, double, DocAllocator>;

}  // namespace engine::data
