#pragma once
// Plays one strike sound, picked at random, on the frame the finger lifts to strike (with the
// swing, not at the impact), while sound effects are switched on in the player's settings.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class HammerSFX : public engine::Component {
    ENGINE_COMPONENT(HammerSFX)
public:
    void Describe(engine::FieldVisitor& v) override { v("_beatSFX", _beatSFX); }
    void Start() override;

    void PlayRandom();

private:
    std::vector<engine::SoundClip> _beatSFX;
};

}  // namespace game
