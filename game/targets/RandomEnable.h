#pragma once
// Varies a level's scenery: when the scene begins, switches every listed object off and then a
// random number of them back on, each chosen at random.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class RandomEnable : public engine::Component {
    ENGINE_COMPONENT(RandomEnable)
public:
    void Describe(engine::FieldVisitor& v) override;
    // Added in code: the candidates are the object's direct children.
    void Reset() override;
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

private:
    engine::RandomStream _random;
    std::vector<engine::GameObject*> DistinctObjects() const;

    std::vector<engine::Handle<engine::GameObject>> _objects;
    // How many to switch on (never more than are listed).
    int _maxEnableCount = 0;
    int _minEnableCount = 0;
};

}  // namespace game
