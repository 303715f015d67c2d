#include "game/targets/RandomEnable.h"

#include <algorithm>

using namespace engine;

namespace game {

void RandomEnable::Describe(FieldVisitor& v) {
    v("_objects", _objects);
    v("_maxEnableCount", _maxEnableCount, Range(0, 1000, "objects"));
    v("_minEnableCount", _minEnableCount, Range(0, 1000, "objects"));
}

void RandomEnable::Reset() {
    for (Transform* child : transform().Children())
        _objects.push_back(&child->gameObject());
}

void RandomEnable::Start() {
    for (auto& object : _objects)
        if (GameObject* o = object.Get())
            o->SetActive(false);
    // Bounds above the list would ask for more objects than there are, and the draw would
    // never end: both are kept to 0 .. the number of distinct objects listed.
    std::vector<GameObject*> pool = DistinctObjects();
    int size = static_cast<int>(pool.size());
    int min = std::clamp(_minEnableCount, 0, size);
    int max = std::clamp(_maxEnableCount, 0, size);
    int count = _random->Range(min, max);
    // Drawing from the objects still off picks the same uniform subset as drawing again on a
    // repeat, in a bounded number of draws.
    for (int i = 0; i < count; ++i) {
        int at = _random->Range(0, static_cast<int>(pool.size()));
        pool[static_cast<size_t>(at)]->SetActive(true);
        pool.erase(pool.begin() + at);
    }
}

std::vector<GameObject*> RandomEnable::DistinctObjects() const {
    std::vector<GameObject*> distinct;
    for (auto& object : _objects) {
        GameObject* o = object.Get();
        if (o && std::find(distinct.begin(), distinct.end(), o) == distinct.end())
            distinct.push_back(o);
    }
    return distinct;
}

}  // namespace game
