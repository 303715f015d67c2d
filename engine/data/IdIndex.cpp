#include "engine/data/IdIndex.h"

#include <functional>

namespace engine::data {

namespace {
// At most half full: a lookup of an id that is absent stops after a probe or two.
size_t SlotsFor(size_t count) {
    size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    return slots;
}
}  // namespace

uint32_t IdIndex::Hash(std::string_view id) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(id));
}

void IdIndex::Reserve(size_t count) {
    if (SlotsFor(count) > _slots.size())
        Rehash(SlotsFor(count));
}

size_t IdIndex::SlotOf(std::string_view id, uint32_t hash) const {
    // Linear probing over a power-of-two table; the stored hash rules out most slots without
    // reading their text.
    const size_t mask = _slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = _slots[i];
        if (!s.data || (s.hash == hash && std::string_view(s.data, s.size) == id))
            return i;
    }
}

bool IdIndex::Insert(std::string_view id, int value) {
    if ((_count + 1) * 2 > _slots.size())
        Rehash(SlotsFor(_count + 1));
    const uint32_t hash = Hash(id);
    Slot& s = _slots[SlotOf(id, hash)];
    if (s.data)
        return false;
    // An empty id still needs a non-null pointer to mark its slot as taken.
    s = {id.data() ? id.data() : "", static_cast<uint32_t>(id.size()), hash, value};
    ++_count;
    return true;
}

int IdIndex::Find(std::string_view id) const {
    if (_slots.empty())
        return -1;
    const Slot& s = _slots[SlotOf(id, Hash(id))];
    return s.data ? s.value : -1;
}

void IdIndex::Rehash(size_t slots) {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(slots, Slot{});
    const size_t mask = slots - 1;
    for (const Slot& s : old) {
        if (!s.data)
            continue;
        size_t i = s.hash & mask;
        while (_slots[i].data)
            i = (i + 1) & mask;
        _slots[i] = s;
    }
}

}  // namespace engine::data
