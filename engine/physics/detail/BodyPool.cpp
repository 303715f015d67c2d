#include "engine/physics/detail/BodyPool.h"

#include "engine/physics/detail/Body.h"

namespace engine::physics {

namespace {
// Worlds are made on the main thread; a counter that wraps skips 0, which names no world.
uint32_t nextWorld = 0;
}  // namespace

BodyPool::BodyPool() : _world(++nextWorld == 0 ? ++nextWorld : nextWorld) {}
BodyPool::~BodyPool() = default;

BodyId BodyPool::NextId() const {
    if (!_free.empty()) {
        const uint32_t index = _free.back();
        return BodyId::Make(index, _slots[index].generation, _world);
    }
    return BodyId::Make(uint32_t(_slots.size()), 1, _world);
}

BodyId BodyPool::Insert(std::unique_ptr<Body> body) {
    const BodyId id = NextId();
    if (!_free.empty()) {
        _free.pop_back();
    } else {
        _slots.emplace_back();
    }
    _slots[id.Index()].body = std::move(body);
    ++_count;
    return id;
}

bool BodyPool::Erase(BodyId id) {
    if (!Find(id)) {
        return false;
    }
    Slot& slot = _slots[id.Index()];
    slot.body.reset();
    // Zero is never a generation, so a stale id cannot accidentally read as none.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    _free.push_back(id.Index());
    --_count;
    return true;
}

Body* BodyPool::Find(BodyId id) const {
    if (id.IsNone() || id.World() != _world || id.Index() >= _slots.size()) {
        return nullptr;
    }
    const Slot& slot = _slots[id.Index()];
    return slot.generation == id.Generation() ? slot.body.get() : nullptr;
}

}  // namespace engine::physics
