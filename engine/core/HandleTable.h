#pragma once
// The slots every handle points into. A trackable takes a slot when it is made and gives it
// back when it dies; giving it back bumps the slot's generation, so a handle (slot index and
// the generation it was made with) reads as empty from then on, even after the slot has a new
// tenant. Handles are two plain words: copying one touches nothing, and reading one is an
// index and a compare.
//
// The table belongs to the process, not to an engine: handles are plain values that may
// outlive every scene and engine (a class's static "current instance", a test's fixture), so
// the slots they index must too. The table only grows (slots are reused through the free list),
// so a stale handle always reads a real slot. Objects are made and destroyed on the main
// thread only.
#include <cstdint>

namespace engine {

class Trackable;

struct SlotId {
    uint32_t index = 0;  // 0 is no slot
    uint32_t generation = 0;
};

class HandleTable {
public:
    static SlotId Acquire(Trackable* target);
    // Empties the slot if it still belongs to `id`; a second call for the same id does nothing.
    static void Release(SlotId id);

    static Trackable* Find(SlotId id) {
        if (id.index == 0)
            return nullptr;
        CheckIndex(id.index);
        const Entry& e = _entries[id.index];
        return e.generation == id.generation ? e.target : nullptr;
    }
    // Slots handed out and not given back.
    static uint32_t LiveCount() { return _live; }

private:
    struct Entry {
        Trackable* target = nullptr;
        uint32_t generation = 0;
        uint32_t nextFree = 0;  // while free: the next free slot, 0 ends the list
    };
#ifdef NDEBUG
    static void CheckIndex(uint32_t) {}
#else
    static void CheckIndex(uint32_t index);
#endif
    static void Grow();

    static inline Entry* _entries = nullptr;
    static inline uint32_t _size = 0;  // slots in use or free, slot 0 included
    static inline uint32_t _capacity = 0;
    static inline uint32_t _firstFree = 0;
    static inline uint32_t _live = 0;
};

}  // namespace engine
