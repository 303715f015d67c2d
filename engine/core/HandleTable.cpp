/*
 * Hands out slots from one growing array and tells a live target from a dead one by generation.
 * Release clears the slot, raises its generation so older ids stop matching, and pushes it on a
 * free list threaded through the entries, which Acquire empties before it extends the array.
 */
#include "engine/core/HandleTable.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace engine {

SlotId HandleTable::Acquire(Trackable* target) {
    uint32_t index = _firstFree;
    if (index != 0) {
        _firstFree = _entries[index].nextFree;
    } else {
        if (_size == _capacity)
            Grow();
        index = _size++;
        _entries[index].generation = 1;
    }
    Entry& e = _entries[index];
    e.target = target;
    e.nextFree = 0;
    ++_live;
    return {index, e.generation};
}

void HandleTable::Release(SlotId id) {
    if (id.index == 0)
        return;
    Entry& e = _entries[id.index];
    // An object releases its slot early and again in its base destructor. The second call must
    // stop here, or it would empty a slot already reused by another target.
    if (e.generation != id.generation || !e.target)
        return;
    e.target = nullptr;
    --_live;
    // A slot whose generation would wrap is retired: an old handle could match it again.
    if (++e.generation == 0)
        return;
    // Last in, first out: after releasing slots 5 and then 7, the next Acquire returns 7.
    e.nextFree = _firstFree;
    _firstFree = id.index;
}

void HandleTable::Grow() {
    // Slot 0 is never handed out, so a zero index can mean "no target" without a lookup.
    const uint32_t capacity = _capacity ? _capacity * 2 : 4096;
    auto* grown = static_cast<Entry*>(std::calloc(capacity, sizeof(Entry)));
    if (!grown) {
        Log::Error("out of memory for object handles (" + std::to_string(capacity) + " slots)");
        std::abort();
    }
    if (_entries)
        std::memcpy(grown, _entries, _size * sizeof(Entry));
    std::free(_entries);
    // The array moves, so an Entry reference taken before growing dangles; Acquire takes its own
    // afterwards.
    _entries = grown;
    _capacity = capacity;
    if (_size == 0)
        _size = 1;
}

void HandleBase::DereferencedEmpty() {
    Log::Error("an empty handle was dereferenced: its target is destroyed or was never set");
    std::abort();
}

#ifndef NDEBUG
void HandleTable::CheckIndex(uint32_t index) {
    if (index < _size)
        return;
    Log::Error("a handle names slot " + std::to_string(index) + " of " + std::to_string(_size) +
               ": it was not made from an object or component");
    std::abort();
}
#endif

}  // namespace engine
