#pragma once
// A sound the scene plays at a moment of its own choosing: action lists (a struck nail, a
// collected coin, a button, a toggle) call Play, and one of the clips plays at the camera,
// while sound effects are switched on in the player's settings. The clip is drawn from the
// engine's effects stream, so a sound never shifts the game's own random numbers.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class SceneSFX : public engine::Component {
    ENGINE_COMPONENT(SceneSFX)
public:
    void Describe(engine::FieldVisitor& v) override {
        v("_clips", _clips);
        v("_volume", _volume, engine::Range(0, 1, "volume"));
    }

    void Play();
    // For a toggle's value-changed list: the switch sounds the same either way.
    void PlayForToggle(bool) { Play(); }

private:
    std::vector<engine::SoundClip> _clips;
    float _volume = 1;
};

}  // namespace game
