#pragma once
// Plays one sound, picked at random, on the frame the finger lifts to strike, while sound
// effects are switched on in the player's settings. It starts with the swing, 100-133 ms before
// the head lands, so the level gives it the swing's whoosh; the knock of the blow belongs to the
// struck object's own actions, which run at the contact.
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
