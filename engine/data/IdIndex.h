#pragma once
// The ids of one file's objects, each to its object's place in the file. A load looks up every
// parent and every reference here; one open-addressed table sized once for the file keeps each
// lookup to one probe into a compact array, where a node per id scattered over the heap (and a
// rehash per growth) made every lookup a cache miss of its own once files got large. A slot is
// two words (the id's hash, its place in the list of ids), so the table of a 100,000-object
// file stays small enough for the cache; the ids themselves are kept in the order they came.
//
// The ids are views: the text they point into (the parsed file) must outlive the index.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::data {

class IdIndex {
public:
    // Room for `count` ids without growing.
    void Reserve(size_t count);
    // False, leaving the index as it was, if the id is taken.
    bool Insert(std::string_view id, int value);
    // The id's value, or -1.
    int Find(std::string_view id) const;

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = kEmpty;  // index into _ids
    };
    struct Id {
        std::string_view text;
        int value;
    };
    static uint32_t Hash(std::string_view id);
    size_t SlotOf(std::string_view id, uint32_t hash) const;
    void Rehash(size_t slots);

    std::vector<Slot> _slots;
    std::vector<Id> _ids;
};

}  // namespace engine::data
