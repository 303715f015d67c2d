#pragma once
// Base of every spawner: clones one template out of a list. A template list is a list of
// template references; asking for a component type returns that component of the clone, asking
// for engine::GameObject returns the clone itself.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// The pause a spawner keeps between two spawns: never none, so that nothing is made every frame,
// and never so long that a level seems to have stopped.
inline constexpr float kMinSpawnTime = 0.1f;
inline constexpr float kMaxSpawnTime = 60;

class SpawnInstruction : public engine::Component {
    ENGINE_ABSTRACT_COMPONENT(SpawnInstruction)
public:
    using TemplateList = std::vector<engine::TemplateRef>;

    // Each spawner picks from a stream of its own, so the level it lays out is the seed's.
    // A derived Awake calls this one.
    void Awake() override { _random.Bind(*this); }

    // The clone of list[index] (an index outside the list is the caller's error and throws);
    // null with "Spawn List is NULL" logged when the list is empty.
    template <class T>
    T* Spawn(const TemplateList& list, int index) {
        if (list.empty()) {
            LogEmptyList();
            return nullptr;
        }
        return As<T>(scene().Instantiate(list.at(static_cast<size_t>(index))));
    }

    // The clone of a template picked uniformly from the list; the same error for an empty one.
    template <class T>
    T* SpawnRandom(const TemplateList& list) {
        if (list.empty()) {
            LogEmptyList();
            return nullptr;
        }
        return Spawn<T>(list, _random->Range(0, static_cast<int>(list.size())));
    }

protected:
    engine::RandomStream _random;

private:
    static void LogEmptyList();
    template <class T>
    static T* As(engine::GameObject* clone) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return clone;
        else
            return clone ? clone->GetComponent<T>() : nullptr;
    }
};

}  // namespace game
