#pragma once
// Throws wood chips after every strike, when the hammer's reset comes round.
#include "engine/core/Core.h"
#include "engine/scene3d/ParticleSystem.h"

namespace game {

class BeatTargetAction : public engine::Component {
    ENGINE_COMPONENT(BeatTargetAction)
public:
    void Describe(engine::FieldVisitor& v) override { v("_shepkiPS", _shepkiPS); }
    void Start() override;

private:
    void PlayChips();

    engine::Handle<engine::ParticleSystem> _shepkiPS;
};

}  // namespace game
