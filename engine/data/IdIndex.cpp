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
    _ids.reserve(count);
    if (SlotsFor(count) > _slots.size())
        Rehash(SlotsFor(count));
}

size_t IdIndex::SlotOf(std::string_view id, uint32_t hash) const {
    // Linear probing over a power-of-two table; the stored hash rules out most slots without
    // reading their text.
    const size_t mask = _slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = _slots[i];
        if (s.id == kEmpty || (s.hash == hash && _ids[s.id].text == id))
            return i;
    }
}

bool IdIndex::Insert(std::string_view id, int value) {
    if ((_ids.size() + 1) * 2 > _slots.size())
        Rehash(SlotsFor(_ids.size() + 1));
    const uint32_t hash = Hash(id);
    Slot& s = _slots[SlotOf(id, hash)];
    if (s.id != kEmpty)
        return false;
    s = {hash, static_cast<uint32_t>(_ids.size())};
    _ids.push_back({id, value});
    return true;
}

int IdIndex::Find(std::string_view id) const {
    if (_slots.empty())
        return -1;
    const Slot& s = _slots[SlotOf(id, Hash(id))];
    return s.id == kEmpty ? -1 : _ids[s.id].value;
}

void IdIndex::Rehash(size_t slots) {
    _slots.assign(slots, Slot{});
    const size_t mask = slots - 1;
    for (uint32_t k = 0; k < _ids.size(); ++k) {
        const uint32_t hash = Hash(_ids[k].text);
        size_t i = hash & mask;
        while (_slots[i].id != kEmpty)
            i = (i + 1) & mask;
        _slots[i] = {hash, k};
    }
}

}  // namespace engine::data
