#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BodyId.h"

namespace engine::physics {

class Body;

// Owns the bodies of one world in numbered slots. A freed slot gets a new generation before it
// is reused, so ids of removed bodies never match again; every pool has a number of its own,
// put in its ids, so no id matches in another world.
class BodyPool {
public:
    BodyPool();
    ~BodyPool();
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    // The id the next Insert will hand out.
    BodyId NextId() const;
    BodyId Insert(std::unique_ptr<Body> body);
    // Destroys the body; false when the id names no live body.
    bool Erase(BodyId id);
    Body* Find(BodyId id) const;
    size_t Count() const { return _count; }
    uint32_t WorldNumber() const { return _world; }

    // Live bodies in slot order; the visitor must not insert or erase.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (const Slot& slot : _slots) {
            if (slot.body) {
                visit(*slot.body);
            }
        }
    }

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<Body> body;
    };

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _count = 0;
    uint32_t _world;
};

}  // namespace engine::physics
