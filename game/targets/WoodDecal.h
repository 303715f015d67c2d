#pragma once
// Marks the wood where a strike missed: on every missed swing, drops a random decal at a fixed
// point and plays a wood-chips effect. Decals stay for the rest of the level.
#include <vector>

#include "engine/core/Core.h"
#include "engine/scene3d/ParticleSystem.h"

namespace game {

class WoodDecal : public engine::Component {
    ENGINE_COMPONENT(WoodDecal)
public:
    void Describe(engine::FieldVisitor& v) override;
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

    void CreateWoodDecal();

private:
    engine::RandomStream _random;
    std::vector<engine::TemplateRef> _decals;
    engine::Handle<engine::Transform> _spawnTarget;
    engine::Handle<engine::Transform> _spawnParent;
    engine::Handle<engine::ParticleSystem> _shepkiParticle;
};

}  // namespace game
